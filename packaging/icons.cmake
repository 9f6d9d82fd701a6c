# Plotwright's icon is drawn once, as packaging/plotwright.svg; the build renders the PNG sizes a
# Linux desktop uses and the Windows .ico (packaging/make_ico.py) into <build>/icons.
find_program(PLOTWRIGHT_RSVG_CONVERT rsvg-convert REQUIRED
    DOC "rsvg-convert, from Debian's librsvg2-bin (scripts/install-deps.sh installs it)")
find_package(Python3 3.9 REQUIRED COMPONENTS Interpreter)

set(PLOTWRIGHT_ICON_SVG ${CMAKE_CURRENT_LIST_DIR}/plotwright.svg)
set(PLOTWRIGHT_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
set(PLOTWRIGHT_ICON_SIZES 16 24 32 48 64 128 256 512)
# The ones a running window carries: title bars and task switchers draw at most 128 px; the
# larger ones are in the icon theme and the .ico.
set(PLOTWRIGHT_WINDOW_ICON_SIZES 16 24 32 48 64 128)
set(PLOTWRIGHT_ICON_ICO ${PLOTWRIGHT_ICON_DIR}/plotwright.ico)

set(_plotwright_icon_pngs)
foreach(size ${PLOTWRIGHT_ICON_SIZES})
    set(png ${PLOTWRIGHT_ICON_DIR}/plotwright-${size}.png)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${PLOTWRIGHT_ICON_DIR}
        COMMAND ${PLOTWRIGHT_RSVG_CONVERT} -w ${size} -h ${size} -o ${png} ${PLOTWRIGHT_ICON_SVG}
        DEPENDS ${PLOTWRIGHT_ICON_SVG}
        COMMENT "Rendering the icon at ${size} px"
        VERBATIM)
    list(APPEND _plotwright_icon_pngs ${png})
endforeach()
add_custom_command(OUTPUT ${PLOTWRIGHT_ICON_ICO}
    COMMAND Python3::Interpreter ${CMAKE_CURRENT_LIST_DIR}/make_ico.py ${PLOTWRIGHT_ICON_ICO}
        16=${PLOTWRIGHT_ICON_DIR}/plotwright-16.png 32=${PLOTWRIGHT_ICON_DIR}/plotwright-32.png
        48=${PLOTWRIGHT_ICON_DIR}/plotwright-48.png 256=${PLOTWRIGHT_ICON_DIR}/plotwright-256.png
    DEPENDS ${_plotwright_icon_pngs} ${CMAKE_CURRENT_LIST_DIR}/make_ico.py
    COMMENT "Packing the Windows icon"
    VERBATIM)
add_custom_target(plotwright_icons DEPENDS ${_plotwright_icon_pngs} ${PLOTWRIGHT_ICON_ICO})
