// Document text in, document text out: only the documented failure kinds may come back, and
// whatever reads must write, read back equal and write the same bytes again. The reader over a
// JSON tree must read the same document as the one that streams the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/errors.h"
#include "storage/document_text.h"

using namespace plotwright;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    storage::LocalData document;
    try {
        document = storage::decodeDocument(text);
    } catch (const core::FormatError&) {
        return 0;
    } catch (const core::TypeMismatch&) {
        return 0;
    } catch (const core::ArgumentError&) {
        return 0;
    }
    if (!(storage::LocalData::fromJson(nlohmann::ordered_json::parse(text)) == document)) {
        std::abort();
    }
    // A document that was read is valid, so writing it cannot fail.
    const std::string written = storage::encodeDocument(document);
    const storage::LocalData again = storage::decodeDocument(written);
    if (!(again == document) || storage::encodeDocument(again) != written) {
        std::abort();
    }
    return 0;
}
