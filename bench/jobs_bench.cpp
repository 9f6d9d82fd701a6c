// Jobs at scale: 100, 300, 1,000 and 2,000 jobs of 100 lines each. Reading and writing the document, and
// loading and saving it through the store, should grow linearly with the number of jobs (compare
// the per-job figures); putting one 100-line job and totalling a 500-line one are what the
// screens do on the UI thread after an edit.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>

#include "storage/document_text.h"
#include "storage/job_totals.h"
#include "storage/local_data_controller.h"
#include "storage/local_store.h"

namespace {

using namespace plotwright::storage;
namespace fs = std::filesystem;

Instant at(long long micros) {
    return Instant(std::chrono::microseconds(micros));
}

// A line as the screens keep one: a material estimate with its fields and record, or a
// three-part run with a Tee.
JobLine realisticLine(int i) {
    // Everything below derives from i alone, so the same i gives the same line in every job and
    // every run.
    JobLine line;
    // The index is added to the number and also appended, so i = 3 gives 1741356309120458_3. Ids
    // differ within a job but repeat from one job to the next.
    line.id = std::to_string(1741356309120455LL + i) + "_" + std::to_string(i);
    line.created = at(1741356309120455LL + i);
    line.updated = line.created;
    line.summary.formula = "V = A × d ÷ 27 × (1 + waste)";
    // One line in four is a run: a 100-line job has 25 runs and 75 estimates.
    if (i % 4 == 3) {
        line.calculatorKey = "irrigation.run";
        line.label = "Drip run " + std::to_string(i);
        line.fields = {{"pressurePsi", "55"}, {"flowGpm", "6.5"}};
        line.parts = {{{"type", "pipe"}, {"diameterIn", "0.75"}, {"lengthFt", "120"}, {"c", "150"}},
                      {{"type", "joint"}, {"joint", "tee"}, {"diameterIn", "0.75"}},
                      {{"type", "outlet"}, {"preset", "outlet:MP2000"}}};
        line.summary.result = "End pressure 41.2 psi · total loss 13.8 psi";
        line.summary.endPressurePsi = 41.2;
        line.summary.warning = "Velocity 5.4 ft/s above 5 ft/s in part A";
        line.summary.inputs = {"Pressure: 55 psi", "Flow: 6.5 GPM", "A · Pipe ¾″ · 120 ft",
                               "B · Tee ¾″", "C · MP2000 rotator"};
        line.summary.steps = {"A: hf = 10.67 × 36.6 m × … = 9.1 psi", "B: K 1.8 × v²/2g = 0.9 psi",
                              "C: outlet draws 0.43 GPM", "End pressure 55 − 13.8 = 41.2 psi"};
    } else {
        line.calculatorKey = "landscape.material-estimate";
        line.label = "Mulch bed " + std::to_string(i);
        // Multiples of ten are even and so never fall in the run branch, which gives exactly 10
        // noted lines per 100.
        line.note = i % 10 == 0 ? "Along the north fence, keep 2″ off the siding" : "";
        line.fields = {{"shape", "rectangle"},  {"length", std::to_string(10 + i % 30)},
                       {"width", "4.5"},        {"depth", "3"},
                       {"waste", "10"},         {"material", "mulch"},
                       {"wholePackages", "true"}, {"useCoverage", "false"}};
        line.summary.result = "0.458 yd³ · 6 packages · 550 lb · $27.00";
        // The numbers vary with i while the texts around them stay fixed. For i = 8 the quantity
        // is 1.458, packages 9, weight 558 and cost 29, yet the result text still reads 0.458 yd³.
        line.summary.quantity = 0.458 + i % 7;
        line.summary.unit = "yd³";
        line.summary.material = "Mulch";
        line.summary.packages = 6.0 + i % 5;
        line.summary.weightLb = 550.0 + i;
        line.summary.costUsd = 27.0 + 0.25 * (i % 9);
        line.summary.inputs = {"Length: 12 ft", "Width: 4.5 ft", "Depth: 3 in", "Waste: 10 %",
                               "Material: Mulch", "Whole packages: on"};
        line.summary.steps = {"A = 12 ft × 4.5 ft = 54 ft²", "V = 54 ft² × 0.25 ft = 13.5 ft³",
                              "13.5 ft³ ÷ 27 = 0.5 yd³", "0.5 yd³ × 1.10 = 0.55 yd³",
                              "0.55 yd³ ÷ 2 ft³ per bag = 7.43 → 8 packages"};
    }
    return line;
}

// The id is built from j, and other code here relies on that form: documentWithJobs selects job-1
// and BM_PutJob100Lines looks up job-500.
Job realisticJob(std::int64_t j, int lines) {
    Job job;
    job.id = "job-" + std::to_string(j);
    job.name = "Job " + std::to_string(j) + " · backyard";
    job.client = "Client " + std::to_string(j);
    job.site = std::to_string(j) + " Elm Street";
    job.created = at(1741356309120455LL);
    job.updated = job.created;
    for (int i = 0; i < lines; ++i) {
        job.lines.push_back(realisticLine(i));
    }
    return job;
}

// Builds the document that the read, write, save and load benchmarks share. Every job has 100
// lines, so size grows in step with the job count: 100 jobs hold 10,000 lines and 2,000 hold
// 200,000.
LocalData documentWithJobs(std::int64_t jobs) {
    Jobs list;
    for (std::int64_t j = 0; j < jobs; ++j) {
        list.push_back(std::make_shared<const Job>(realisticJob(j, 100)));
    }
    LocalData::Changes changes{.jobs = std::move(list)};
    // The selected job exists only when the list has at least two jobs; jobRange starts at 100.
    changes.currentJobId.emplace("job-1");
    return LocalData().copyWith(std::move(changes));
}

// The argument is the number of jobs, which each benchmark reads back as state.range(0). The same
// four sizes feed the linear fit asked for by Complexity.
void jobRange(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(300)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);
}

void BM_ReadJobsDocument(benchmark::State& state) {
    const std::string text = encodeDocument(documentWithJobs(state.range(0)));
    for (auto _ : state) {
        // The document is also destroyed at the end of each pass, so freeing its jobs and lines
        // counts in the time.
        LocalData data = decodeDocument(text);
        benchmark::DoNotOptimize(data);
    }
    // The fit needs this value; it makes the reported coefficient a time per job rather than per
    // byte.
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["MB"] = static_cast<double>(text.size()) / 1e6;
}
BENCHMARK(BM_ReadJobsDocument)->Apply(jobRange)->Complexity(benchmark::oN);

void BM_WriteJobsDocument(benchmark::State& state) {
    const LocalData data = documentWithJobs(state.range(0));
    // Kept outside the loop because the text is gone after each pass. The data never changes, so
    // the last size holds for all of them.
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = encodeDocument(data);
        bytes = text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteJobsDocument)->Apply(jobRange)->Complexity(benchmark::oN);

// Owns a fresh temporary directory for one benchmark and deletes it with its contents at the end.
// Declare it before the store or controller that uses it: locals are destroyed in reverse order,
// so the folder then goes last.
struct BenchFolder {
    BenchFolder() {
        std::string pattern = (fs::temp_directory_path() / "jobs-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer itself, so path can be set only
        // after it succeeds. On failure the constructor throws and the destructor does not run,
        // with no directory to remove.
        if (mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        path = pattern;
    }
    ~BenchFolder() { fs::remove_all(path); }
    fs::path path;
};

// The store's whole save (text, flushed temporary file, renames) and load from the file.
void BM_SaveJobs(benchmark::State& state) {
    BenchFolder folder;
    const LocalData data = documentWithJobs(state.range(0));
    LocalStore store(folder.path, platformFileSystem(), systemNow);
    for (auto _ : state) {
        store.save(data);
    }
    state.SetComplexityN(state.range(0));
}
// Wall time is used because waiting for the disk does not show up as CPU time.
BENCHMARK(BM_SaveJobs)->Apply(jobRange)->Complexity(benchmark::oN)->UseRealTime();

void BM_LoadJobs(benchmark::State& state) {
    BenchFolder folder;
    LocalStore store(folder.path, platformFileSystem(), systemNow);
    // Saved once, outside the timing, so that each load has a file to read.
    store.save(documentWithJobs(state.range(0)));
    for (auto _ : state) {
        LocalData data = store.load();
        benchmark::DoNotOptimize(data);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadJobs)->Apply(jobRange)->Complexity(benchmark::oN)->UseRealTime();

// Store work is not what the UI thread pays for a change: this executor runs the load, then
// completes saves at once without their file work.
class UiThreadOnly : public Executor {
public:
    bool runWork = true;
    // Runs everything on the caller's thread before returning. The completion is called even when
    // the work is skipped, so the controller sees each queued save as finished.
    void post(std::function<void()> work, std::function<void()> completion) override {
        if (runWork) {
            work();
        }
        completion();
    }
};

// putJob on a 100-line job among 1,000: check, copy the list of shared jobs, announce, queue.
void BM_PutJob100Lines(benchmark::State& state) {
    BenchFolder folder;
    UiThreadOnly executor;
    LocalDataController controller(executor, [&] {
        return std::make_unique<LocalStore>(folder.path, platformFileSystem(), systemNow);
    });
    controller.initialize();
    // Must come after initialize, whose load has to run for real, and before the jobs are added,
    // or each of those puts could write the file.
    executor.runWork = false;
    for (std::int64_t j = 0; j < state.range(0); ++j) {
        // Only job-500 has 100 lines; the others have one each.
        controller.putJob(realisticJob(j, j == 500 ? 100 : 1));
    }
    // A copy, so edits below reach the controller only through putJob. The lookup needs more than
    // 500 jobs, which the argument of 1000 provides.
    Job edited = *controller.data().findJob("job-500");
    int n = 0;
    for (auto _ : state) {
        // The counter gives a new label each time, Front bed 1, then Front bed 2, so no put
        // repeats the value already stored.
        edited.lines[42].label = "Front bed " + std::to_string(++n);
        controller.putJob(edited);
    }
    // Putting a job under an existing id must replace it, so the count has to equal the number
    // first added.
    if (controller.data().jobs().size() != static_cast<std::size_t>(state.range(0))) {
        state.SkipWithError("jobs were lost");
    }
}
BENCHMARK(BM_PutJob100Lines)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Totals of a 500-line job, as the job sheet recomputes them after an edit.
void BM_TotalJob500Lines(benchmark::State& state) {
    // By the one-in-four rule this job holds 125 runs and 375 estimates, and all the estimates are
    // Mulch in yd³.
    const Job job = realisticJob(1, 500);
    for (auto _ : state) {
        JobTotals totals = jobTotals(job);
        benchmark::DoNotOptimize(totals);
    }
}
BENCHMARK(BM_TotalJob500Lines)->Unit(benchmark::kMicrosecond);

}  // namespace
