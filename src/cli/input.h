#pragma once

#include <cstddef>
#include <fstream>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <vector>

namespace plotwright::cli {

// The most one line of `expr -`, one CSV row of `run --each` or a whole irrigation-run document
// may hold. Inputs are read as they go, so only these bound the memory a call takes, whatever
// the size of the file; anything longer (a file of NUL bytes, /dev/zero) is refused.
inline constexpr std::size_t maxLineBytes = std::size_t{1} << 20;
inline constexpr std::size_t maxDocumentBytes = std::size_t{4} << 20;

// An input past its size limit; exits 65 (sysexits' EX_DATAERR) with the message.
class InputTooLarge : public std::runtime_error {
public:
    explicit InputTooLarge(const std::string& message) : std::runtime_error(message) {}
};

// "1 MiB" for the limits above.
std::string sizeText(std::size_t bytes);

// An input named on the command line (a UTF-8 path, or "-" for standard input), read in pieces.
// Before it waits for more bytes it flushes `waiting`, so a script that writes one line and reads
// the answer (or a person at a terminal) gets each answer as soon as its line is done, while a
// file or a full pipe is answered in large writes.
class Input {
public:
    // A usage error when the file cannot be opened.
    Input(const std::string& source, std::ostream* waiting);
    // Bytes already open elsewhere (tests, parseCsv); `name` is used in messages.
    Input(std::streambuf& buffer, std::string name, std::ostream* waiting = nullptr);
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // The next byte as 0–255, or -1 at the end. A usage error when reading fails.
    int get() {
        if (position_ == end_ && !fill()) {
            return -1;
        }
        return static_cast<unsigned char>(chunk_[position_++]);
    }
    // The next line without its "\n"; false at the end of the input. InputTooLarge for a line
    // longer than `limit` bytes, naming its line number.
    bool readLine(std::string& line, std::size_t limit);
    // Everything up to the end; InputTooLarge past `limit` bytes.
    std::string readAll(std::size_t limit);

    // How messages name the input: "standard input" or the path in quotes.
    const std::string& name() const { return name_; }

private:
    bool fill();

    std::unique_ptr<std::ifstream> file_;
    std::streambuf* buffer_ = nullptr;
    std::string name_;
    std::ostream* waiting_ = nullptr;
    std::vector<char> chunk_;
    std::size_t position_ = 0;
    std::size_t end_ = 0;
    std::size_t lines_ = 0;
};

}  // namespace plotwright::cli
