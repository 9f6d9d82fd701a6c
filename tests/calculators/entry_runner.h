#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "calculators/catalog.h"
#include "core/errors.h"
#include "core/number_text.h"

namespace plotwright::calculators::testing {

// The catalog entry with this calculator id ("{shortTitle}/{title}"); fails the test without one.
inline CatalogEntryRef entryById(const std::string& id) {
    auto entry = findCalculator(id);
    if (!entry) {
        ADD_FAILURE() << "no entry " << id;
        throw std::runtime_error("no entry " + id);
    }
    return *entry;
}

// Runs a catalog entry from its default texts, with some inputs replaced.
inline core::CalculationResult runEntry(const std::string& id,
                                        const std::map<std::string, double>& overrides = {}) {
    const CatalogEntryRef entry = entryById(id);
    ComputeInputs in;
    for (const auto& input : entry.calculator->inputs) {
        in[input.key] = *core::readNumber(input.defaultText);
    }
    for (const auto& [key, value] : overrides) {
        EXPECT_TRUE(in.count(key)) << id << " has no input " << key;
        in[key] = value;
    }
    return entry.calculator->compute(in);
}

// The message of the ArgumentError f raises, or "<no error>".
inline std::string errorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const core::ArgumentError& e) {
        return e.what();
    }
    return "<no error>";
}

}  // namespace plotwright::calculators::testing
