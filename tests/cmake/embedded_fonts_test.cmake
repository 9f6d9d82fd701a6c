# cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<empty folder> -P embedded_fonts_test.cmake
# The fonts come from PLOTWRIGHT_FONT_DIR when it is set (the Windows build), and a missing file
# stops the configuration with a message naming the file and the variable.
if(DEFINED COPY_INTO)
    # The child run: copy from PLOTWRIGHT_FONT_DIR into COPY_INTO.
    include(${SOURCE_DIR}/cmake/embedded_fonts.cmake)
    plotwright_copy_embedded_fonts(${COPY_INTO} files)
    message(STATUS "copied: ${files}")
    return()
endif()

set(names Roboto-Regular.ttf Roboto-Medium.ttf Roboto-Bold.ttf MaterialIcons-Regular.ttf
    Roboto-LICENSE.txt MaterialIcons-LICENSE.txt)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR}/fonts)
foreach(name IN LISTS names)
    file(WRITE ${WORK_DIR}/fonts/${name} "content of ${name}")
endforeach()

function(copy_fonts out_code out_text)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${SOURCE_DIR}
        -DPLOTWRIGHT_FONT_DIR=${WORK_DIR}/fonts -DCOPY_INTO=${WORK_DIR}/copied
        -P ${CMAKE_CURRENT_LIST_FILE}
        RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
    set(${out_code} ${code} PARENT_SCOPE)
    set(${out_text} "${out}${err}" PARENT_SCOPE)
endfunction()

# All six files there: each is copied under its own name.
copy_fonts(code text)
if(NOT code EQUAL 0)
    message(FATAL_ERROR "copying from PLOTWRIGHT_FONT_DIR failed:\n${text}")
endif()
foreach(name IN LISTS names)
    file(READ ${WORK_DIR}/copied/${name} content)
    if(NOT content STREQUAL "content of ${name}")
        message(FATAL_ERROR "${name} was not copied from PLOTWRIGHT_FONT_DIR: '${content}'")
    endif()
endforeach()

# One missing: the configuration stops and says which file and which variable.
file(REMOVE ${WORK_DIR}/fonts/MaterialIcons-Regular.ttf)
copy_fonts(code text)
if(code EQUAL 0)
    message(FATAL_ERROR "a missing MaterialIcons-Regular.ttf did not stop the configuration")
endif()
string(REGEX REPLACE "[ \n]+" " " text "${text}")
foreach(expected "MaterialIcons-Regular.ttf not found in ${WORK_DIR}/fonts" "PLOTWRIGHT_FONT_DIR"
        "Building on Windows")
    string(FIND "${text}" "${expected}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the message does not say '${expected}':\n${text}")
    endif()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
message(STATUS "embedded fonts: PLOTWRIGHT_FONT_DIR copied and a missing file explained")
