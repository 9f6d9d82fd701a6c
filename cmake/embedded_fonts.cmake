# The fonts embedded in the application library and their licences. On Debian they come from the
# installed packages; elsewhere (Windows) from the folder named by PLOTWRIGHT_FONT_DIR, which
# holds the six files listed below under these names.
#
#   plotwright_copy_embedded_fonts(<destination folder> <result variable>)
# copies them into the destination and sets the variable to the copied files' paths. A missing file
# stops the configuration with a message that says where it was looked for and what to do.
set(PLOTWRIGHT_FONT_DIR "" CACHE PATH
    "Folder with Roboto-{Regular,Medium,Bold}.ttf, MaterialIcons-Regular.ttf, Roboto-LICENSE.txt and MaterialIcons-LICENSE.txt (default: Debian's font packages)")

function(plotwright_copy_embedded_fonts destination result)
    # <name in the library>|<Debian file name>|<Debian folders, comma-separated>
    set(entries
        "Roboto-Regular.ttf|Roboto-Regular.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF,/usr/share/fonts/truetype/roboto/unhinted"
        "Roboto-Medium.ttf|Roboto-Medium.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF,/usr/share/fonts/truetype/roboto/unhinted"
        "Roboto-Bold.ttf|Roboto-Bold.ttf|/usr/share/fonts/truetype/roboto/unhinted/RobotoTTF,/usr/share/fonts/truetype/roboto/unhinted"
        "MaterialIcons-Regular.ttf|MaterialIcons-Regular.ttf|/usr/share/fonts/truetype/material-design-icons-iconfont"
        "Roboto-LICENSE.txt|copyright|/usr/share/doc/fonts-roboto"
        "MaterialIcons-LICENSE.txt|copyright|/usr/share/doc/fonts-material-design-icons-iconfont")
    set(copied)
    foreach(entry IN LISTS entries)
        string(REPLACE "|" ";" parts "${entry}")
        list(GET parts 0 name)
        list(GET parts 1 debian_name)
        list(GET parts 2 debian_folders)
        string(REPLACE "," ";" debian_folders "${debian_folders}")
        if(PLOTWRIGHT_FONT_DIR)
            set(look_for ${name})
            set(folders "${PLOTWRIGHT_FONT_DIR}")
            set(advice "PLOTWRIGHT_FONT_DIR (${PLOTWRIGHT_FONT_DIR}) must hold ${name}; README.md, \"Building on Windows\", says where the fonts and their licences come from")
        else()
            set(look_for ${debian_name})
            set(folders ${debian_folders})
            set(advice "install fonts-roboto and fonts-material-design-icons-iconfont (scripts/install-deps.sh), or set PLOTWRIGHT_FONT_DIR to a folder with the fonts and their licences (README.md, \"Building on Windows\")")
        endif()
        find_file(found_${name} ${look_for} PATHS ${folders} NO_DEFAULT_PATH NO_CACHE)
        if(NOT found_${name})
            string(REPLACE ";" ", " searched "${folders}")
            message(FATAL_ERROR "Embedded font file ${name}: ${look_for} not found in ${searched}. To build, ${advice}.")
        endif()
        configure_file(${found_${name}} ${destination}/${name} COPYONLY)
        list(APPEND copied ${destination}/${name})
    endforeach()
    set(${result} ${copied} PARENT_SCOPE)
endfunction()
