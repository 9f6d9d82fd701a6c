/*
 * Writes one job to a stream as a CSV table, in two passes over its lines. The first pass collects
 * the input columns and finds out whether a parts column is needed; the second writes each row
 * against that fixed set, so that header and rows have the same number of cells.
 */
#include "storage/job_csv.h"

#include <algorithm>
#include <string>
#include <vector>

#include "calculators/catalog.h"
#include "core/number_text.h"
#include "storage/history_csv.h"

namespace plotwright::storage {
namespace {

// An absent amount gives an empty cell, which keeps it apart from a real 0.
std::string amount(const std::optional<double>& value) {
    return value ? core::ecmaNumberText(*value) : std::string();
}

std::string calculatorTitle(const std::string& key) {
    const auto entry = calculators::findCalculatorByKey(key);
    return entry ? entry->calculator->title : key;
}

// Parts {type=pipe, size=1} and {type=valve} give "type=pipe; size=1 | type=valve".
std::string partsText(const std::vector<KeyedTexts>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += " | ";
        }
        for (std::size_t j = 0; j < parts[i].size(); ++j) {
            if (j > 0) {
                out += "; ";
            }
            out += parts[i][j].first + "=" + parts[i][j].second;
        }
    }
    return out;
}

}  // namespace

void writeJobCsv(std::ostream& out, const Job& job) {
    std::vector<std::string> inputKeys;
    bool anyParts = false;
    for (const auto& line : job.lines) {
        for (const auto& field : line.fields) {
            // A linear search in a vector keeps the keys in the order first seen, where a std::set
            // would sort them.
            if (std::find(inputKeys.begin(), inputKeys.end(), field.first) == inputKeys.end()) {
                inputKeys.push_back(field.first);
            }
        }
        anyParts = anyParts || !line.parts.empty();
    }

    out << "\xEF\xBB\xBF" << "label,calculator,quantity,unit,packages,weight_lb,cost_usd";
    for (const auto& key : inputKeys) {
        out << ',' << csvField(key);
    }
    out << (anyParts ? ",parts\r\n" : "\r\n");

    for (const auto& line : job.lines) {
        const auto& s = line.summary;
        out << csvField(line.label) << ',' << csvField(calculatorTitle(line.calculatorKey)) << ','
            << amount(s.quantity) << ',' << csvField(s.unit) << ',' << amount(s.packages) << ','
            << amount(s.weightLb) << ',' << amount(s.costUsd);
        for (const auto& key : inputKeys) {
            // A line without this key still gets its comma and an empty cell; otherwise the cells
            // after it would slide under the wrong headings.
            auto found = std::find_if(line.fields.begin(), line.fields.end(),
                                      [&](const auto& field) { return field.first == key; });
            out << ',' << (found == line.fields.end() ? std::string() : csvField(found->second));
        }
        // One line with parts is enough to give every row this cell.
        if (anyParts) {
            out << ',' << csvField(partsText(line.parts));
        }
        out << "\r\n";
    }
}

}  // namespace plotwright::storage
