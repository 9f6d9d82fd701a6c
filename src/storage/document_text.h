#pragma once

#include <string>
#include <string_view>

#include "storage/file_system.h"
#include "storage/local_data.h"

namespace plotwright::storage {

// The document as stored: compact JSON, UTF-8. Raises what LocalData::toJson raises.
std::string encodeDocument(const LocalData& data);

// Reads stored text: core::FormatError when it is not JSON (or not UTF-8), then whatever
// LocalData::fromJson raises.
LocalData decodeDocument(std::string_view text);
// The same, reading the text as it goes: only the document and one entry's JSON are held.
// Raises the reader's FileError too. storedHistoryEntries, when given, receives how many entries
// the stored history holds, also those beyond historyLimit that the document leaves out.
LocalData decodeDocument(FileReader& reader, std::size_t* storedHistoryEntries = nullptr);

}  // namespace plotwright::storage
