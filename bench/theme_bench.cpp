#include <benchmark/benchmark.h>

#include "ui/theme/scheme.h"
#include "ui/theme/theme_seeds.h"

namespace {

using namespace plotwright::ui::theme;

// A whole scheme is rebuilt whenever the theme changes, so it has to be cheap.
void BM_TonalSpotScheme(benchmark::State& state) {
    std::size_t index = 0;
    for (auto _ : state) {
        const Scheme scheme = tonalSpotScheme(themeSeeds[index].seed);
        benchmark::DoNotOptimize(scheme);
        index = (index + 1) % themeSeeds.size();
    }
}
BENCHMARK(BM_TonalSpotScheme)->Unit(benchmark::kMicrosecond);

// The expensive case: a chroma sRGB cannot show, found by bisection.
void BM_ArgbFromUnreachableHct(benchmark::State& state) {
    double hue = 0.0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(argbFromHct(hue, 120.0, 60.0));
        hue = hue >= 359.0 ? 0.0 : hue + 7.0;
    }
}
BENCHMARK(BM_ArgbFromUnreachableHct)->Unit(benchmark::kMicrosecond);

}  // namespace
