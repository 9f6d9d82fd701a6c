#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "storage/saved_calculation.h"

namespace plotwright::storage {

// One CSV cell, safe for spreadsheets: a cell that starts with =, +, -, @, a tab or a carriage
// return, and so would run as a formula, gets a leading apostrophe, which keeps it text; a signed
// number (-2.5) is a value and stays as it is. Then RFC 4180 quoting: a field holding a comma,
// quote or line break is quoted, quotes doubled. Every CSV that the program and plotwright-calc
// write goes through here.
std::string csvField(const std::string& text);

// History entries as CSV with CRLF line ends: the header
// id,when,section,calculator,inputs,result,formula,steps, then one line per entry with the time
// in local time to the second and the lists joined with " | ". The same text wherever the
// history is exported.
void writeHistoryCsv(std::ostream& out, const std::vector<SavedCalculation>& entries);

}  // namespace plotwright::storage
