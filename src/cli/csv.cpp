/*
 * Splits CSV bytes into rows of fields, one byte at a time. CsvReader::next takes bytes through
 * get, which drains those read ahead at the start before it turns to the Input, and returns as
 * soon as a row ends. The line count and a pending CR carry over between calls, while the quote
 * state lasts for one call. parseCsv runs the same reader over text in memory.
 */
#include "cli/csv.h"

#include <limits>
#include <sstream>

#include "cli/cli.h"
#include "cli/input.h"
#include "storage/history_csv.h"

namespace plotwright::cli {

CsvReader::CsvReader(Input& input, std::size_t maxRowBytes)
    : input_(input), maxRowBytes_(maxRowBytes) {}

int CsvReader::get() {
    if (pendingPosition_ < pending_.size()) {
        return static_cast<unsigned char>(pending_[pendingPosition_++]);
    }
    return input_.get();
}

bool CsvReader::next(CsvRow& row) {
    if (!started_) {
        started_ = true;
        // Stops at the first byte that differs but keeps it: "a,b" leaves only "a" in pending_,
        // and get returns it before the comma.
        for (const int expected : {0xEF, 0xBB, 0xBF}) {
            const int c = input_.get();
            if (c < 0) {
                break;
            }
            pending_ += static_cast<char>(c);
            if (c != expected) {
                break;
            }
        }
        if (pending_ == "\xEF\xBB\xBF") {
            pending_.clear();
        }
    }
    row = CsvRow{line_, {}};
    std::string field;
    bool quoted = false;
    bool afterQuote = false;  // a quote inside a quoted field: its end, or half of ""
    bool fieldStarted = false;
    std::size_t quoteLine = 0;
    std::size_t bytes = 0;
    for (;;) {
        const int next = get();
        if (next < 0) {
            if (quoted) {
                throw UsageError("CSV line " + std::to_string(quoteLine) +
                                 ": a quoted field is not closed");
            }
            // The last row needs no line break: "a," at the end gives two fields, the second
            // empty.
            if (fieldStarted || !row.fields.empty()) {
                row.fields.push_back(std::move(field));
                return true;
            }
            return false;
        }
        const char c = static_cast<char>(next);
        // Drops the LF of a CRLF, in the next call if the CR ended a row, so the pair counts as
        // one line.
        if (skipLineFeed_) {
            skipLineFeed_ = false;
            if (c == '\n') {
                continue;
            }
        }
        // The line break that ends the row is not part of it.
        if (++bytes > maxRowBytes_ && (quoted || (c != '\n' && c != '\r'))) {
            throw InputTooLarge("the CSV row at line " + std::to_string(row.line) + " of " +
                                input_.name() + " is longer than " + sizeText(maxRowBytes_) +
                                ", the most a row may hold");
        }
        // In "a""b" the second quote closes the field and the third reopens it, adding one quote
        // character. After any other byte the field stays closed.
        if (afterQuote) {
            afterQuote = false;
            if (c == '"') {
                field += '"';
                quoted = true;
                continue;
            }
        }
        if (quoted) {
            if (c == '"') {
                quoted = false;
                afterQuote = true;
            } else {
                // Only LF counts here, so a quoted CRLF is also one line.
                if (c == '\n') {
                    ++line_;
                }
                field += c;
            }
            continue;
        }
        switch (c) {
            case '"':
                quoted = true;
                quoteLine = line_;
                fieldStarted = true;
                break;
            case ',':
                row.fields.push_back(std::move(field));
                // A moved-from string has unspecified content, so it is emptied before reuse.
                field.clear();
                fieldStarted = true;
                break;
            case '\r':
            case '\n':
                ++line_;
                skipLineFeed_ = c == '\r';
                // A line with nothing on it is no row.
                if (fieldStarted || !row.fields.empty()) {
                    row.fields.push_back(std::move(field));
                    return true;
                }
                // The row starts after the blank line, whose bytes don't count toward its limit.
                row.line = line_;
                bytes = 0;
                break;
            default:
                field += c;
                fieldStarted = true;
        }
    }
}

std::vector<CsvRow> parseCsv(std::string_view text) {
    std::istringstream stream{std::string(text)};
    Input input(*stream.rdbuf(), "the CSV");
    // The text is already in memory, so no row is refused for its size.
    CsvReader reader(input, std::numeric_limits<std::size_t>::max());
    std::vector<CsvRow> rows;
    CsvRow row;
    while (reader.next(row)) {
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string csvField(std::string_view text) {
    return storage::csvField(std::string(text));
}

}  // namespace plotwright::cli
