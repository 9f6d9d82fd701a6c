#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "storage/saved_calculation.h"

namespace plotwright::storage {

// RFC 4180: a field holding a comma, quote or line break is quoted, quotes doubled.
std::string csvField(const std::string& text);

// History entries as CSV with CRLF line ends: the header
// id,when,section,calculator,inputs,result,formula,steps, then one line per entry with the time
// in local time to the second and the lists joined with " | ". The same text wherever the
// history is exported.
void writeHistoryCsv(std::ostream& out, const std::vector<SavedCalculation>& entries);

}  // namespace plotwright::storage
