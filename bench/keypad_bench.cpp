// The keypad evaluates on the UI thread; its longest text is 256 characters.
#include <cstddef>
#include <string>

#include <benchmark/benchmark.h>

#include "calculators/keypad_expression.h"
#include "calculators/keypad_text.h"

namespace {

using plotwright::calculators::KeypadExpression::evaluate;

constexpr std::size_t keypadLimit = 256;

// Repeats `term` joined by `joiner` while it fits, then pads the first number with leading zeros
// so the text is exactly as long as the keypad allows.
std::string fill(const std::string& term, const std::string& joiner) {
    std::string text = term;
    while (text.size() + joiner.size() + term.size() <= keypadLimit) {
        text += joiner + term;
    }
    text.insert(text.find_first_of("0123456789"), keypadLimit - text.size(), '0');
    return text;
}

// `open` repeated, a core, then `close` repeated, padded as above.
std::string nest(const std::string& open, const std::string& core, const std::string& close) {
    std::string opens;
    std::size_t depth = 0;
    while (opens.size() + open.size() + core.size() + (depth + 1) * close.size() <= keypadLimit) {
        opens += open;
        ++depth;
    }
    std::string text = opens + core;
    for (std::size_t i = 0; i < depth; ++i) {
        text += close;
    }
    text.insert(text.find_first_of("0123456789"), keypadLimit - text.size(), '0');
    return text;
}

void run(benchmark::State& state, const std::string& text) {
    if (text.size() != keypadLimit) {
        state.SkipWithError("expression is not 256 characters");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(evaluate(text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

void BM_LongSum(benchmark::State& state) {
    run(state, fill("7", "+"));
}
void BM_MixedArithmetic(benchmark::State& state) {
    run(state, fill("12.5*3-4/2+7%^2", "-"));
}
void BM_NestedBrackets(benchmark::State& state) {
    run(state, nest("(", "1+2", ")"));
}
void BM_Functions(benchmark::State& state) {
    run(state, fill("sin(30)+cos(60)*tan(45)-log(1000)/ln(10)+sqrt(2)^2+abs(-3)", "+"));
}
void BM_NestedFunctions(benchmark::State& state) {
    run(state, nest("sqrt(abs(", "2", "))"));
}
void BM_SignsAndPowers(benchmark::State& state) {
    run(state, fill("-1.0001^-2", "*"));
}

// The result text shown after "=".
void BM_FormatResult(benchmark::State& state) {
    double value = 1.0 / 3;
    for (auto _ : state) {
        benchmark::DoNotOptimize(plotwright::calculators::KeypadText::format(value));
    }
}

BENCHMARK(BM_LongSum);
BENCHMARK(BM_MixedArithmetic);
BENCHMARK(BM_NestedBrackets);
BENCHMARK(BM_Functions);
BENCHMARK(BM_NestedFunctions);
BENCHMARK(BM_SignsAndPowers);
BENCHMARK(BM_FormatResult);

}  // namespace
