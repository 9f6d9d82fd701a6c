// Any bytes through plotwright-calc's streamed readers (the CSV rows of `run --each`, the lines of
// `expr -`), handed over in pieces of every size as pipes do: the rows and lines must not depend
// on where the pieces break, must match the text read whole, and a row or line past the limit
// must be refused with InputTooLarge (what /dev/zero and over-long lines meet), never read on.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "cli/csv.h"
#include "cli/input.h"

namespace {

using namespace plotwright::cli;

// Small enough that the fuzzer meets it often.
constexpr std::size_t limit = 48;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "cli_input_fuzz: %s\n", what);
    std::abort();
}

// The text in pieces of `piece` bytes, with nothing known to be waiting.
class Pieces : public std::streambuf {
public:
    Pieces(std::string_view text, std::size_t piece) : text_(text), piece_(piece) {}

protected:
    int_type underflow() override {
        if (position_ == text_.size()) {
            return traits_type::eof();
        }
        const std::size_t n = std::min(piece_, text_.size() - position_);
        buffer_.assign(text_.substr(position_, n));
        position_ += n;
        setg(buffer_.data(), buffer_.data(), buffer_.data() + buffer_.size());
        return traits_type::to_int_type(buffer_[0]);
    }

private:
    std::string_view text_;
    std::size_t piece_;
    std::size_t position_ = 0;
    std::string buffer_;
};

struct Rows {
    std::vector<CsvRow> rows;
    std::string ending;  // "", "open quote" or "too large"
};

Rows csvRows(std::string_view text, std::size_t piece, std::size_t maxRow) {
    Pieces pieces(text, piece);
    Input input(pieces, "fuzz");
    CsvReader reader(input, maxRow);
    Rows result;
    CsvRow row;
    try {
        while (reader.next(row)) {
            result.rows.push_back(row);
        }
    } catch (const UsageError&) {
        result.ending = "open quote";
    } catch (const InputTooLarge&) {
        result.ending = "too large";
    }
    return result;
}

bool sameRows(const Rows& a, const Rows& b) {
    if (a.ending != b.ending || a.rows.size() != b.rows.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.rows.size(); ++i) {
        if (a.rows[i].line != b.rows[i].line || a.rows[i].fields != b.rows[i].fields) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> lines(std::string_view text, std::size_t piece, bool& tooLarge) {
    Pieces pieces(text, piece);
    Input input(pieces, "fuzz");
    std::vector<std::string> result;
    std::string line;
    tooLarge = false;
    try {
        while (input.readLine(line, limit)) {
            result.push_back(line);
        }
    } catch (const InputTooLarge&) {
        tooLarge = true;
    }
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const Rows whole = csvRows(text, text.size() + 1, static_cast<std::size_t>(-1));
    const Rows limited = csvRows(text, text.size() + 1, limit);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
        if (!sameRows(csvRows(text, piece, limit), limited)) {
            fail("CSV rows depend on where the input breaks");
        }
    }
    // With a limit, the same rows as without it, up to the first that is too long.
    if (limited.ending == "too large") {
        if (limited.rows.size() > whole.rows.size()) {
            fail("a limit added rows");
        }
        for (std::size_t i = 0; i < limited.rows.size(); ++i) {
            if (limited.rows[i].fields != whole.rows[i].fields) {
                fail("a limit changed a row");
            }
        }
    } else if (!sameRows(limited, whole)) {
        fail("a limit changed rows it did not refuse");
    }
    // Lines: exactly the text split at each "\n", up to the first past the limit.
    bool tooLarge = false;
    const std::vector<std::string> read = lines(text, text.size() + 1, tooLarge);
    std::vector<std::string> expected;
    bool expectTooLarge = false;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        if (end - start > limit) {
            expectTooLarge = true;
            break;
        }
        expected.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (read != expected || tooLarge != expectTooLarge) {
        fail("lines differ from the text split at line breaks");
    }
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}}) {
        bool again = false;
        if (lines(text, piece, again) != read || again != tooLarge) {
            fail("lines depend on where the input breaks");
        }
    }
    return 0;
}
