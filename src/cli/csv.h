#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plotwright::cli {

class Input;

// CSV as spreadsheets write it (RFC 4180): fields separated by commas, rows by LF or CRLF, a field
// in double quotes may hold commas, line breaks and "" for a quote. A UTF-8 byte order mark at the
// start is skipped and empty lines are dropped. Raises UsageError on a quote left open.
struct CsvRow {
    std::size_t line = 0;  // where the row starts, from 1
    std::vector<std::string> fields;
};

// Reads rows one at a time, so a file of any length takes the memory of its longest row.
class CsvReader {
public:
    // A row of more than maxRowBytes (its line breaks and quotes counted) raises InputTooLarge.
    CsvReader(Input& input, std::size_t maxRowBytes);
    // The next row; false at the end of the input.
    bool next(CsvRow& row);

private:
    int get();

    Input& input_;
    std::size_t maxRowBytes_;
    std::string pending_;  // bytes read ahead at the start that were not a byte order mark
    std::size_t pendingPosition_ = 0;
    bool started_ = false;
    bool skipLineFeed_ = false;  // after a CR that ended a row
    std::size_t line_ = 1;
};

// Every row of a text in memory.
std::vector<CsvRow> parseCsv(std::string_view text);

// One field written for CSV, as the saved calculations' export writes it: kept as text when a
// spreadsheet would run it as a formula, quoted when it holds a comma, quote or line break.
std::string csvField(std::string_view text);

}  // namespace plotwright::cli
