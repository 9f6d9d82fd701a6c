/*
 * Switches standard output and error to binary on Windows and sets a console to UTF-8, recording
 * its code page so that the destructor can restore it; elsewhere both members are defaulted.
 */
#include "cli/windows_console.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
// windows.h first.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <iostream>
#endif

namespace plotwright::cli {

#ifdef _WIN32
Utf8StandardStreams::Utf8StandardStreams() {
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    previousOutputCodePage_ = GetConsoleOutputCP();  // 0 without a console
    if (previousOutputCodePage_ != 0 && previousOutputCodePage_ != CP_UTF8) {
        SetConsoleOutputCP(CP_UTF8);
    }
}

Utf8StandardStreams::~Utf8StandardStreams() {
    // Buffered text must reach the console while it still reads UTF-8, so flushing comes before
    // the restore.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    if (previousOutputCodePage_ != 0 && previousOutputCodePage_ != CP_UTF8) {
        SetConsoleOutputCP(previousOutputCodePage_);
    }
}
#else
Utf8StandardStreams::Utf8StandardStreams() = default;
Utf8StandardStreams::~Utf8StandardStreams() = default;
#endif

}  // namespace plotwright::cli
