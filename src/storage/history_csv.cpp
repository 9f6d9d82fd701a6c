/*
 * Writes saved calculations to a stream as CSV: times become local text, lists are joined into one
 * text, and the cells of an entry then pass through one function that first guards against
 * formulas and then quotes.
 */
#include "storage/history_csv.h"

#include <cstdio>
#include <string_view>

#include "core/number_text.h"
#include "storage/time_text.h"

namespace plotwright::storage {
namespace {

std::string localSecondText(Instant when) {
    const auto t = toLocalDateTime(when);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lld-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return buffer;
}

// An empty list gives an empty cell, and a single part stands without a separator.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += " | ";
        }
        out += parts[i];
    }
    return out;
}

// Whether a spreadsheet would run the cell as a formula.
bool runsAsFormula(const std::string& text) {
    if (text.empty() || std::string_view("=+-@\t\r").find(text.front()) == std::string_view::npos) {
        return false;
    }
    // A signed number is read as that number, not run: it stays a value (-2.5, +1e3).
    return !(core::readNumber(text) && core::trimWhiteSpace(text).size() == text.size());
}

}  // namespace

std::string csvField(const std::string& cell) {
    // Added before quoting, so that the apostrophe lands inside the quotes: =A1,B1 becomes
    // "'=A1,B1".
    const std::string text = runsAsFormula(cell) ? "'" + cell : cell;
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

void writeHistoryCsv(std::ostream& out, const std::vector<SavedCalculation>& entries) {
    out << "id,when,section,calculator,inputs,result,formula,steps\r\n";
    for (const auto& entry : entries) {
        out << csvField(entry.id) << ',' << csvField(localSecondText(entry.when)) << ','
            << csvField(entry.section) << ',' << csvField(entry.calculator) << ','
            << csvField(joined(entry.inputs)) << ',' << csvField(entry.result) << ','
            << csvField(entry.formula) << ',' << csvField(joined(entry.steps)) << "\r\n";
    }
}

}  // namespace plotwright::storage
