#pragma once

namespace plotwright::cli {

// For the life of the object the standard streams carry the tool's UTF-8 bytes unchanged on
// every system: on Windows output and error are switched to binary mode (so "\n" is not written
// as "\r\n" and pipes get the same bytes as on Linux) and a console is told the bytes are UTF-8.
// The console's previous code page is put back at the end, as it belongs to the user's shell.
// Elsewhere it does nothing.
class Utf8StandardStreams {
public:
    Utf8StandardStreams();
    ~Utf8StandardStreams();
    Utf8StandardStreams(const Utf8StandardStreams&) = delete;
    Utf8StandardStreams& operator=(const Utf8StandardStreams&) = delete;

private:
    [[maybe_unused]] unsigned previousOutputCodePage_ = 0;  // used on Windows only
};

}  // namespace plotwright::cli
