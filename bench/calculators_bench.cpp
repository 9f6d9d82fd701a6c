// Every form entry computes on the UI thread when "Calculate" is pressed, and the run screen
// recomputes the whole worksheet on each press; both must stay far below a frame.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "calculators/catalog.h"
#include "calculators/irrigation_run.h"
#include "core/number_text.h"

namespace {

using namespace plotwright;
using calculators::IrrigationPart;
using calculators::IrrigationPartType;
using core::Quantity;
using core::Unit;

// Each registered form gets its own run of this function, with entry pointing at its catalog
// definition. The default texts are turned into numbers before the loop, so only compute and the
// handling of its result are timed.
void BM_FormEntryFromDefaults(benchmark::State& state,
                              const calculators::CalculatorDefinition* entry) {
    calculators::ComputeInputs inputs;
    for (const auto& input : entry->inputs) {
        // Every default text has to read as a number, because the result is dereferenced directly.
        inputs[input.key] = *core::readNumber(input.defaultText);
    }
    for (auto _ : state) {
        auto result = entry->compute(inputs);
        benchmark::DoNotOptimize(result);
    }
}

// A long run that cycles through every part type and ends with pressure left.
std::vector<IrrigationPart> hundredParts() {
    std::vector<IrrigationPart> parts;
    const auto gpm = [](double v) { return Quantity(v, Unit::gallonPerMinute); };
    // The remainder picks the type, so each of the five types appears 20 times and the last part,
    // i = 99, gives 99 % 5 = 4, an outlet.
    for (int i = 0; i < 100; ++i) {
        switch (i % 5) {
            case 0:
                parts.push_back({IrrigationPartType::pipe, "pipe", Quantity(1.5, Unit::inch),
                                 Quantity(20, Unit::foot), 150, std::nullopt,
                                 Quantity(0.5, Unit::foot), gpm(0)});
                break;
            case 1:
                parts.push_back({IrrigationPartType::joint, "90° elbow", Quantity(1.5, Unit::inch),
                                 std::nullopt, 150, 0.75, std::nullopt, gpm(0)});
                break;
            case 2:
                parts.push_back({IrrigationPartType::riser, "riser", Quantity(1, Unit::inch),
                                 Quantity(1, Unit::foot), 140, 0.2, Quantity(1, Unit::foot),
                                 gpm(0)});
                break;
            case 3:
                parts.push_back({IrrigationPartType::valve, "valve", Quantity(1.5, Unit::inch),
                                 std::nullopt, 150, 0.3, std::nullopt, gpm(0)});
                break;
            default:
                // Only outlets carry a non-zero flow: 20 × 0.5 = 10 GPM in all, which stays below
                // the 15 GPM the benchmark feeds in.
                parts.push_back({IrrigationPartType::outlet, "outlet", std::nullopt, std::nullopt,
                                 150, std::nullopt, std::nullopt, gpm(0.5)});
        }
    }
    return parts;
}

void BM_IrrigationRun100Parts(benchmark::State& state) {
    const auto parts = hundredParts();
    const Quantity pressure(80, Unit::psi);
    const Quantity flow(15, Unit::gallonPerMinute);
    for (auto _ : state) {
        auto run = calculators::IrrigationRunCalculators::calculate(pressure, flow, parts);
        benchmark::DoNotOptimize(run);
    }
}
BENCHMARK(BM_IrrigationRun100Parts);

// The number of forms is known only at run time, so the BENCHMARK macro cannot list them.
// Initialising this constant runs the lambda before main, in time for the benchmarks to be found;
// the value itself carries nothing.
const bool registered = [] {
    for (const auto& section : calculators::sections()) {
        for (const auto& entry : section.calculators) {
            if (entry.isForm()) {
                // The name string is a temporary that lasts until the call returns, but the entry
                // pointer is used later, when the benchmark runs. sections() must therefore hand
                // out entries that stay in place after this loop.
                benchmark::RegisterBenchmark(
                    ("BM_FormEntry/" + calculators::calculatorId(section, entry)).c_str(),
                    BM_FormEntryFromDefaults, &entry);
            }
        }
    }
    return true;
}();

}  // namespace
