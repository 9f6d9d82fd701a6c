#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plotwright::cli {

// CSV as spreadsheets write it (RFC 4180): fields separated by commas, rows by LF or CRLF, a field
// in double quotes may hold commas, line breaks and "" for a quote. A UTF-8 byte order mark at the
// start is skipped and empty lines are dropped. Raises UsageError on a quote left open.
struct CsvRow {
    std::size_t line = 0;  // where the row starts, from 1
    std::vector<std::string> fields;
};
std::vector<CsvRow> parseCsv(std::string_view text);

// One field written for CSV, as the saved calculations' export writes it: kept as text when a
// spreadsheet would run it as a formula, quoted when it holds a comma, quote or line break.
std::string csvField(std::string_view text);

}  // namespace plotwright::cli
