#include "cli/input.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <ios>

#include "cli/cli.h"

namespace plotwright::cli {

namespace {

// Large enough that a file is read in few calls, small enough to leave the memory to the rows.
constexpr std::size_t chunkBytes = 64 * 1024;

}  // namespace

std::string sizeText(std::size_t bytes) {
    constexpr std::size_t mebibyte = std::size_t{1} << 20;
    if (bytes % mebibyte == 0) {
        return std::to_string(bytes / mebibyte) + " MiB";
    }
    if (bytes % 1024 == 0) {
        return std::to_string(bytes / 1024) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

Input::Input(const std::string& source, std::ostream* waiting)
    : waiting_(waiting), chunk_(chunkBytes) {
    if (source == "-") {
        buffer_ = standardInput().rdbuf();
        name_ = "standard input";
        return;
    }
    // Arguments arrive as UTF-8; a char path would be read in the ANSI code page on Windows.
    const std::u8string utf8Path(source.begin(), source.end());
    file_ = std::make_unique<std::ifstream>(std::filesystem::path(utf8Path), std::ios::binary);
    if (!*file_) {
        throw UsageError("cannot read \"" + source + "\"");
    }
    buffer_ = file_->rdbuf();
    name_ = "\"" + source + "\"";
}

Input::Input(std::streambuf& buffer, std::string name, std::ostream* waiting)
    : buffer_(&buffer), name_(std::move(name)), waiting_(waiting), chunk_(chunkBytes) {}

bool Input::fill() {
    try {
        // Only what is already there is taken, so a terminal or a pipe never blocks a piece
        // that could have been answered.
        std::streamsize available = buffer_->in_avail();
        if (available <= 0) {
            if (waiting_ != nullptr) {
                waiting_->flush();
            }
            if (std::streambuf::traits_type::eq_int_type(buffer_->sgetc(),
                                                         std::streambuf::traits_type::eof())) {
                return false;
            }
            available = std::max<std::streamsize>(buffer_->in_avail(), 1);
        }
        const std::streamsize wanted =
            std::min(available, static_cast<std::streamsize>(chunk_.size()));
        const std::streamsize got = buffer_->sgetn(chunk_.data(), wanted);
        position_ = 0;
        end_ = got > 0 ? static_cast<std::size_t>(got) : 0;
        return end_ > 0;
    } catch (const std::ios_base::failure& e) {
        // A file stream raises on a failed read (a folder, a device error) with the system's
        // reason.
        throw UsageError("cannot read " + name_ + ": " + e.code().message());
    }
}

bool Input::readLine(std::string& line, std::size_t limit) {
    line.clear();
    bool any = false;
    for (;;) {
        if (position_ == end_ && !fill()) {
            if (any) {
                ++lines_;
            }
            return any;
        }
        any = true;
        const char* start = chunk_.data() + position_;
        const std::size_t available = end_ - position_;
        const auto* newline = static_cast<const char*>(std::memchr(start, '\n', available));
        const std::size_t take =
            newline != nullptr ? static_cast<std::size_t>(newline - start) : available;
        if (line.size() + take > limit) {
            throw InputTooLarge("line " + std::to_string(lines_ + 1) + " of " + name_ +
                                " is longer than " + sizeText(limit) +
                                ", the most a line may hold");
        }
        line.append(start, take);
        position_ += take;
        if (newline != nullptr) {
            ++position_;
            ++lines_;
            return true;
        }
    }
}

std::string Input::readAll(std::size_t limit) {
    std::string text;
    while (position_ < end_ || fill()) {
        if (text.size() + (end_ - position_) > limit) {
            throw InputTooLarge(name_ + " is larger than " + sizeText(limit) +
                                ", the most a document may hold");
        }
        text.append(chunk_.data() + position_, end_ - position_);
        position_ = end_;
    }
    return text;
}

}  // namespace plotwright::cli
