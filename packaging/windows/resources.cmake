# The Windows program's resources: icon group 101, version information and the manifest, as an
# object library that the program (and the resource test of the cross build) links.
enable_language(RC)
string(REPLACE "." "," PLOTWRIGHT_VERSION_COMMAS "${PROJECT_VERSION}.${PLOTWRIGHT_BUILD_NUMBER}")
set(PLOTWRIGHT_MANIFEST ${CMAKE_CURRENT_LIST_DIR}/plotwright.manifest)
set(PLOTWRIGHT_RC ${CMAKE_BINARY_DIR}/generated/plotwright.rc)
configure_file(${CMAKE_CURRENT_LIST_DIR}/plotwright.rc.in ${PLOTWRIGHT_RC} @ONLY)
set_source_files_properties(${PLOTWRIGHT_RC} PROPERTIES
    OBJECT_DEPENDS "${PLOTWRIGHT_ICON_ICO};${PLOTWRIGHT_MANIFEST}")
add_library(plotwright_resources OBJECT ${PLOTWRIGHT_RC})
add_dependencies(plotwright_resources plotwright_icons)
