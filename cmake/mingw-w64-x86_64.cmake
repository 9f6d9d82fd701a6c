# Cross build for 64-bit Windows with Debian's MinGW-w64 (posix thread model, for std::thread),
# run under Wine. Use: cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(PLOTWRIGHT_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${PLOTWRIGHT_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${PLOTWRIGHT_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${PLOTWRIGHT_MINGW_TRIPLE}-windres)

# Headers and libraries only from the MinGW tree, never the host's /usr/include.
set(CMAKE_FIND_ROOT_PATH /usr/${PLOTWRIGHT_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C++ runtime, libgcc and winpthread go into each .exe, so Wine needs no extra DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# Tests and tools run under Wine with a prefix of their own inside the build folder.
find_program(PLOTWRIGHT_WINE NAMES wine64 wine PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(PLOTWRIGHT_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR
        env WINEPREFIX=${CMAKE_BINARY_DIR}/wine WINEDEBUG=-all WINEDLLOVERRIDES=mscoree,mshtml=
        ${PLOTWRIGHT_WINE})
endif()

# nlohmann-json is header-only: a copy of just its headers, with a package config pointing at the
# copy, keeps the rest of /usr/include out of the search path.
if(NOT CMAKE_IN_TRY_COMPILE)
    set(_plotwright_json_root ${CMAKE_BINARY_DIR}/nlohmann_json)
    if(NOT EXISTS ${_plotwright_json_root}/nlohmann_jsonConfig.cmake)
        file(COPY /usr/include/nlohmann DESTINATION ${_plotwright_json_root}/include)
        file(READ /usr/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake _version_file)
        file(WRITE ${_plotwright_json_root}/nlohmann_jsonConfigVersion.cmake "${_version_file}")
        file(WRITE ${_plotwright_json_root}/nlohmann_jsonConfig.cmake
             "if(NOT TARGET nlohmann_json::nlohmann_json)\n"
             "  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)\n"
             "  set_target_properties(nlohmann_json::nlohmann_json PROPERTIES\n"
             "    INTERFACE_INCLUDE_DIRECTORIES \"${_plotwright_json_root}/include\")\n"
             "endif()\n")
    endif()
    set(nlohmann_json_DIR ${_plotwright_json_root} CACHE PATH "nlohmann-json headers for Windows")
endif()
