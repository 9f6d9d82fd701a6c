#include "cli/csv.h"

#include "cli/cli.h"
#include "storage/history_csv.h"

namespace plotwright::cli {

std::vector<CsvRow> parseCsv(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    std::vector<CsvRow> rows;
    CsvRow row{1, {}};
    std::string field;
    bool quoted = false;
    bool fieldStarted = false;
    std::size_t line = 1;
    std::size_t quoteLine = 0;
    auto endRow = [&] {
        // A line with nothing on it is no row.
        if (fieldStarted || !row.fields.empty()) {
            row.fields.push_back(std::move(field));
            rows.push_back(std::move(row));
        }
        field.clear();
        fieldStarted = false;
        row = CsvRow{line, {}};
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') {
                    ++line;
                }
                field += c;
            }
            continue;
        }
        switch (c) {
            case '"':
                quoted = true;
                quoteLine = line;
                fieldStarted = true;
                break;
            case ',':
                row.fields.push_back(std::move(field));
                field.clear();
                fieldStarted = true;
                break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') {
                    break;
                }
                ++line;
                endRow();
                break;
            case '\n':
                ++line;
                endRow();
                break;
            default:
                field += c;
                fieldStarted = true;
        }
    }
    if (quoted) {
        throw UsageError("CSV line " + std::to_string(quoteLine) +
                         ": a quoted field is not closed");
    }
    endRow();
    return rows;
}

std::string csvField(std::string_view text) {
    return storage::csvField(std::string(text));
}

}  // namespace plotwright::cli
