// plotwright-calc's batch modes against one evaluation: a script handing over a thousand lines
// should pay little more per line than the evaluator itself.
#include <sstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "calculators/keypad_expression.h"
#include "calculators/keypad_text.h"
#include "cli/cli.h"

namespace {

// What keypad users type: short sums, products, a bracket, a root, a percentage.
const std::vector<std::string> expressions = {
    "12*4.5+3",    "(20+9.5)*2",   "sqrt(144)/3",   "250*15%", "2^10-1",   "1/3+1/6",
    "sin(30)*100", "45.5*12.25-7", "(3+4)*(5-2)/7", "0.1+0.2", "pi*2.5^2", "1e3/8",
};

void evaluateOne(benchmark::State& state) {
    std::size_t i = 0;
    for (auto _ : state) {
        const double value = plotwright::calculators::KeypadExpression::evaluate(
            expressions[i++ % expressions.size()]);
        benchmark::DoNotOptimize(plotwright::calculators::KeypadText::format(value));
    }
}
BENCHMARK(evaluateOne);

// `expr -` over 1000 lines, in-process; items per second are lines per second.
void exprLines(benchmark::State& state) {
    std::string input;
    for (int i = 0; i < 1000; ++i) {
        input += expressions[static_cast<std::size_t>(i) % expressions.size()] + "\n";
    }
    for (auto _ : state) {
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        benchmark::DoNotOptimize(plotwright::cli::runCli({"expr", "-"}, in, out, err));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(exprLines);

// `run --each -` over 1000 rows of a two-input calculator.
void runEachRows(benchmark::State& state) {
    std::string input = "length,width\n";
    for (int i = 0; i < 1000; ++i) {
        input += std::to_string(10 + i % 40) + "," + std::to_string(3 + i % 7) + ".5\n";
    }
    for (auto _ : state) {
        std::istringstream in(input);
        std::ostringstream out;
        std::ostringstream err;
        benchmark::DoNotOptimize(plotwright::cli::runCli(
            {"run", "Landscape/Rectangle area", "--each", "-"}, in, out, err));
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(runEachRows);

}  // namespace
