// Recomputing a job's totals after an edit: the job sheet does it on every change of a line, so it
// must stay well inside one frame (16 ms) for the biggest jobs.
#include <benchmark/benchmark.h>

#include <string>

#include "storage/job_totals.h"

namespace {

using namespace plotwright::storage;

Job jobOf(int lines) {
    static const char* const materials[] = {"Mulch", "Gravel", "Topsoil", "Compost", "Sand"};
    Job job;
    job.name = "Bench";
    for (int i = 0; i < lines; ++i) {
        JobLine line;
        line.id = std::to_string(i);
        line.label = "Line " + std::to_string(i);
        switch (i % 4) {
            case 0:
            case 1:
                line.calculatorKey = "landscape.material-estimate";
                line.summary.material = materials[i % 5];
                line.summary.quantity = 0.5 + i % 7;
                line.summary.unit = i % 9 == 0 ? "ft²" : "yd³";
                line.summary.packages = 10 + i % 3;
                line.summary.weightLb = 390.5;
                line.summary.costUsd = 46.25;
                break;
            case 2:
                line.calculatorKey = "irrigation.run";
                line.summary.quantity = 48.5;
                line.summary.unit = "psi";
                line.summary.endPressurePsi = 48.5;
                break;
            default:
                line.calculatorKey = "fertilizer.application-per-1000";
                line.summary.quantity = 12.5;
                line.summary.unit = "lb";
                break;
        }
        job.lines.push_back(std::move(line));
    }
    return job;
}

// Totals and every text the sheet shows of them.
void BM_JobTotalsAfterEdit(benchmark::State& state) {
    Job job = jobOf(static_cast<int>(state.range(0)));
    int edit = 0;
    for (auto _ : state) {
        // An edit of one line, as the sheet sees it: a new job value, then the totals again.
        job.lines[static_cast<std::size_t>(edit++ % job.lines.size())].summary.costUsd = 50;
        const JobTotals totals = jobTotals(job);
        std::size_t size = grandTotalText(totals).size();
        for (const auto& group : totals.groups) {
            size += totalGroupText(group).size();
        }
        for (const auto& run : totals.runs) {
            size += runFiguresText(run).size();
        }
        benchmark::DoNotOptimize(size);
    }
}
BENCHMARK(BM_JobTotalsAfterEdit)->Arg(100)->Arg(500)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
