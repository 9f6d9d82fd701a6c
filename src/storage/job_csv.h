#pragma once

#include <ostream>

#include "storage/job.h"

namespace plotwright::storage {

// A job's lines as CSV, one row per line, with CRLF line ends and a UTF-8 byte order mark (so a
// spreadsheet opened by double-click reads "yd³" as written). Header:
// label,calculator,quantity,unit,packages,weight_lb,cost_usd, then one column per input key in the
// order the keys first appear among the lines, then "parts" when a line has any (each part's
// key=value pairs joined with "; ", parts joined with " | "). Amounts are plain numbers (2.35, 31)
// and empty where they do not apply; the calculator is its title. Every cell goes through
// csvField, so nothing a spreadsheet would run as a formula is left as one.
void writeJobCsv(std::ostream& out, const Job& job);

}  // namespace plotwright::storage
