// Document text speed and the cost of a durable save against one plain write with one fsync.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "storage/document_text.h"
#include "storage/local_store.h"

namespace {

using namespace plotwright::storage;
namespace fs = std::filesystem;

// 200 entries shaped like the screens record them, with non-ASCII text throughout.
LocalData realisticDocument() {
    // Filled from the newest entry to the oldest: each step goes back 7.000001 s, so the
    // microsecond digits change too.
    LocalData::History history;
    const char* sections[] = {"Irrigation", "Landscape Design", "Fertilizer & Nutrients",
                              "Basic Calculator"};
    for (int i = 0; i < 200; ++i) {
        SavedCalculation e;
        // The number before the underscore is the same microsecond count as in when, and the
        // suffix counts down. Entry 0 gets 1741356309120455_199 and entry 1 gets
        // 1741356302120454_198, so no two IDs are equal.
        e.id = std::to_string(1741356309120455LL - i * 7'000'001LL) + "_" + std::to_string(199 - i);
        e.when = Instant(std::chrono::microseconds(1741356309120455LL - i * 7'000'001LL));
        e.section = sections[i % 4];
        e.calculator = i % 2 ? "Friction loss (Hazen–Williams)" : "Slope / grade";
        e.inputs = {"Flow: " + std::to_string(i) + ".5 GPM", "Inside diameter: 0.622 in",
                    "Pipe length: 120 ft", "C factor: 150"};
        e.result = std::to_string(i) + ".184 psi";
        e.formula = "hf = 10.67 × L × Q¹·⁸⁵² ÷ (C¹·⁸⁵² × d⁴·⁸⁷⁰⁴)";
        e.steps = {"Q = " + std::to_string(i) + ".5 GPM = 0.000599 m³/s", "d = 0.622 in = 0.0158 m",
                   "hf = 10.67 × 36.58 m × … = 2.31 m", "ΔP = 2.31 m × 9.81 kPa/m = 3.28 psi",
                   "Velocity = 2.9 ft/s ≤ 5 ft/s ✓"};
        history.push_back(std::move(e));
    }
    LocalData::MaterialPresets materials;
    materials.insertOrAssign("gravel", MaterialPreset{45.0, 2800.0, 50.0, 0.5, {}, 4.25});
    materials.insertOrAssign("custom:Pine straw “bale”", MaterialPreset{.packageCoverage = 40.0});
    LocalData::IrrigationPresets irrigation;
    irrigation.insertOrAssign("riser:½″", IrrigationPreset{"½″ riser", "riser", 0.622, 1.5});
    irrigation.insertOrAssign("outlet:MP2000",
                              IrrigationPreset{"MP2000 rotator", "outlet", {}, {}, 40.0, 0.43});
    return LocalData(std::move(history), std::move(materials), 3, "Green",
                     {"Landscape/Slope / grade"}, std::move(irrigation));
}

// The document is built once outside the loop, so the time is that of encoding it and freeing the
// text. DoNotOptimize keeps the compiler from dropping a result that nothing else reads.
void BM_WriteDocumentText(benchmark::State& state) {
    const LocalData data = realisticDocument();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = encodeDocument(data);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    // Every iteration encodes the same document, so the size from the last one stands for all of
    // them.
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteDocumentText)->Unit(benchmark::kMicrosecond);

// The text is encoded before timing starts. Each decoded document is destroyed inside the loop, so
// freeing it is part of the figure.
void BM_ReadDocumentText(benchmark::State& state) {
    const std::string text = encodeDocument(realisticDocument());
    for (auto _ : state) {
        LocalData data = decodeDocument(text);
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_ReadDocumentText)->Unit(benchmark::kMicrosecond);

// A document with n custom material presets: reading, writing and one preset change should all
// grow linearly with n (compare the per-preset figures across sizes).
LocalData documentWithPresets(std::int64_t n) {
    LocalData::MaterialPresets materials;
    for (std::int64_t i = 0; i < n; ++i) {
        // The index makes each key distinct, so the map ends with exactly n entries. Prices repeat
        // every 50 entries: 7 and 57 both cost 37.
        materials.insertOrAssign("custom:Material " + std::to_string(i),
                                 MaterialPreset{.pricePerCubicYard = 30.0 + double(i % 50)});
    }
    return LocalData().copyWith({.materialPresets = std::move(materials)});
}

// Shared by the three preset benchmarks, so their figures are for the same sizes. The smallest
// size has to stay above 7, because BM_ChangeOnePreset replaces the preset with index 7.
void presetRange(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {1'000, 10'000, 30'000, 60'000, 100'000, 300'000}) {
        b->Arg(n);
    }
    b->Unit(benchmark::kMillisecond);
}

void BM_ReadPresets(benchmark::State& state) {
    const std::string text = encodeDocument(documentWithPresets(state.range(0)));
    for (auto _ : state) {
        LocalData data = decodeDocument(text);
        benchmark::DoNotOptimize(data);
    }
    // Complexity(oN) fits the times of all sizes against this number, so it has to be the preset
    // count and not the text length.
    state.SetComplexityN(state.range(0));
    // Total bytes over all iterations, from which the library reports a rate that can be compared
    // between sizes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadPresets)->Apply(presetRange)->Complexity(benchmark::oN);

void BM_WritePresets(benchmark::State& state) {
    const LocalData data = documentWithPresets(state.range(0));
    for (auto _ : state) {
        std::string text = encodeDocument(data);
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WritePresets)->Apply(presetRange)->Complexity(benchmark::oN);

// What saving one preset costs the controller: a new map with one key replaced, one added.
void BM_ChangeOnePreset(benchmark::State& state) {
    const LocalData data = documentWithPresets(state.range(0));
    for (auto _ : state) {
        // Each iteration starts again from the presets of the unchanged document. Index 7 exists
        // at every size and custom:New at none, so the result always has one entry more than the
        // document.
        auto changed = data.materialPresets()
                           .with("custom:Material 7", MaterialPreset{.pricePerCubicYard = 1.0})
                           .with("custom:New", MaterialPreset{});
        benchmark::DoNotOptimize(changed);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ChangeOnePreset)->Apply(presetRange)->Complexity(benchmark::oN);

// A folder of its own for each benchmark run, removed with everything in it when the run's
// function ends. It is made under the working directory, so the fsync times are those of the file
// system there.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (fs::current_path() / "storage-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so pattern holds the real name only
        // after this call and is copied to path afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path = pattern;
    }
    ~BenchFolder() { fs::remove_all(path); }
    fs::path path;
};

// The baseline: the same bytes written to one file with one fsync.
void BM_PlainWriteWithOneFsync(benchmark::State& state) {
    BenchFolder folder;
    const std::string text = encodeDocument(realisticDocument());
    const std::string path = (folder.path / "plain.json").string();
    for (auto _ : state) {
        // Truncating means that each iteration writes the whole text again to the same file.
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // The chain runs open, write, fsync and close in that order and stops at the first
        // failure. A write that takes only part of the text counts as a failure too, since its
        // time would not be comparable.
        if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0) {
            state.SkipWithError("plain write failed");
            // SkipWithError only marks the run as failed and does not leave the loop by itself.
            break;
        }
    }
}
// Waiting for the disk in fsync uses hardly any CPU time, so the wall clock has to be the measure,
// here and for BM_FullSave.
BENCHMARK(BM_PlainWriteWithOneFsync)->Unit(benchmark::kMillisecond)->UseRealTime();

// A full save: text, temporary file with fsync, backup and main renames, folder fsync.
void BM_FullSave(benchmark::State& state) {
    BenchFolder folder;
    const LocalData data = realisticDocument();
    // Declared after folder and so destroyed before it, which means the folder is removed only
    // once the store is gone. Building the store is not timed.
    LocalStore store(folder.path, platformFileSystem(), systemNow);
    for (auto _ : state) {
        store.save(data);
    }
}
BENCHMARK(BM_FullSave)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
