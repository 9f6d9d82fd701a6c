// Any bytes through the number field reader, in both unit systems and for fields of several
// kinds: a finite number, no number, or an argument error naming the field, never a crash, a
// leak, a sanitizer report or another kind of error.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calculators/number_entry.h"
#include "core/errors.h"

namespace {

using plotwright::core::Unit;
using plotwright::core::UnitSystem;

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "number_entry_fuzz: %s\n", what.c_str());
    std::abort();
}

void check(std::string_view text, Unit unit, UnitSystem system) {
    const plotwright::calculators::NumberEntryField field{"Field", unit, "field"};
    try {
        const auto value = plotwright::calculators::readNumberEntry(text, field, system);
        if (value && !std::isfinite(*value)) {
            fail("non-finite value returned");
        }
    } catch (const plotwright::core::ArgumentError& e) {
        if (e.message().rfind("Field: ", 0) != 0 ||
            e.name() != std::optional<std::string>("field")) {
            fail("message does not name the field: " + e.message());
        }
    } catch (...) {
        fail("unexpected exception");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const Unit unit : {Unit::foot, Unit::one, Unit::percent, Unit::psi}) {
        check(text, unit, UnitSystem::usCustomary);
        check(text, unit, UnitSystem::metric);
    }
    return 0;
}
