// Opening the job sheet of a 500-line job: the page made and its first frame drawn, offscreen with
// the software renderer the program uses. The sheet must open in under 100 ms however long the
// job is, because only the rows in sight are made. Switching jobs among 1,000 with the sheet
// open must take under 100 ms too.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "storage/executor.h"
#include "storage/file_system.h"
#include "storage/local_store.h"
#include "ui/local_data_model.h"

namespace {

using namespace plotwright;

storage::Job jobOf(int lines) {
    storage::Job job;
    job.id = "bench";
    job.name = "Bench job";
    job.client = "Client";
    for (int i = 0; i < lines; ++i) {
        storage::JobLine line;
        line.id = "line-" + std::to_string(i);
        line.calculatorKey = i % 3 == 0 ? "irrigation.run" : "landscape.material-estimate";
        line.label = "Line " + std::to_string(i + 1);
        line.summary.material = i % 3 == 0 ? "" : (i % 2 ? "Mulch" : "Gravel");
        line.summary.quantity = 0.5 + i % 7;
        line.summary.unit = i % 3 == 0 ? "psi" : "yd³";
        line.summary.packages = 10;
        line.summary.weightLb = 390;
        line.summary.costUsd = 46.5;
        line.summary.endPressurePsi = 48.25;
        job.lines.push_back(std::move(line));
    }
    return job;
}

struct Setup {
    QTemporaryDir folder;
    storage::ManualExecutor executor;
    std::unique_ptr<ui::LocalDataModel> model;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QQmlComponent> page;

    explicit Setup(int lines) {
        const std::filesystem::path path = folder.path().toStdString();
        model = std::make_unique<ui::LocalDataModel>(executor, [path] {
            return std::make_unique<storage::LocalStore>(path, storage::platformFileSystem(),
                                                         storage::systemNow);
        });
        model->initialize();
        executor.runAll();
        model->putJob(jobOf(lines));
        model->setCurrentJob(QStringLiteral("bench"));
        executor.runAll();
        engine.addImportPath(QStringLiteral(PLOTWRIGHT_QML_IMPORT_DIR));
        page = std::make_unique<QQmlComponent>(&engine);
        page->setData("import Plotwright\nJobSheetPage { width: 1280; height: 720 }",
                      QUrl(QStringLiteral("file:///job_sheet_bench.qml")));
        while (page->isLoading()) {
            QCoreApplication::processEvents();
        }
        window.resize(1280, 720);
        window.show();
    }
};

void BM_OpenJobSheet(benchmark::State& state) {
    Setup setup(static_cast<int>(state.range(0)));
    if (!setup.page->isReady()) {
        state.SkipWithError(setup.page->errorString().toUtf8().constData());
        return;
    }
    for (auto _ : state) {
        std::unique_ptr<QObject> made(setup.page->createWithInitialProperties(
            {{QStringLiteral("local"), QVariant::fromValue(setup.model.get())}}));
        qobject_cast<QQuickItem*>(made.get())->setParentItem(setup.window.contentItem());
        // The first frame: polish, layout and the scene drawn.
        benchmark::DoNotOptimize(setup.window.grabWindow());
        state.PauseTiming();
        made.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenJobSheet)->Arg(5)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// Switching the current job among 1,000 jobs of 100 lines with the sheet open: the change in
// memory, the sheet's rows and totals remade and the next frame drawn. The save it queues runs on
// the store's worker thread in the program and is not part of the switch.
void BM_SwitchJob(benchmark::State& state) {
    QTemporaryDir folder;
    const std::filesystem::path path = folder.path().toStdString();
    const auto store = [path] {
        return std::make_unique<storage::LocalStore>(path, storage::platformFileSystem(),
                                                     storage::systemNow);
    };
    {
        // Written once, as a document a busy contractor's year would leave.
        storage::Jobs jobs;
        storage::Job sheet = jobOf(500);
        jobs.push_back(std::make_shared<const storage::Job>(sheet));
        for (int j = 0; j < 999; ++j) {
            storage::Job other = jobOf(100);
            other.id = "other-" + std::to_string(j);
            other.name = "Job " + std::to_string(j);
            jobs.push_back(std::make_shared<const storage::Job>(std::move(other)));
        }
        store()->save(storage::LocalData().copyWith({.jobs = std::move(jobs)}));
    }
    storage::ManualExecutor executor;
    ui::LocalDataModel model(executor, store);
    model.initialize();
    executor.runAll();
    model.setCurrentJob(QStringLiteral("bench"));
    executor.runAll();
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral(PLOTWRIGHT_QML_IMPORT_DIR));
    QQmlComponent page(&engine);
    page.setData("import Plotwright\nJobSheetPage { width: 1280; height: 720 }",
                 QUrl(QStringLiteral("file:///job_sheet_bench.qml")));
    while (page.isLoading()) {
        QCoreApplication::processEvents();
    }
    if (!page.isReady() || model.jobCount() != 1000) {
        state.SkipWithError("the sheet or the document did not load");
        return;
    }
    QQuickWindow window;
    window.resize(1280, 720);
    window.show();
    std::unique_ptr<QObject> made(page.createWithInitialProperties(
        {{QStringLiteral("local"), QVariant::fromValue(&model)}}));
    qobject_cast<QQuickItem*>(made.get())->setParentItem(window.contentItem());
    benchmark::DoNotOptimize(window.grabWindow());
    bool toOther = true;
    for (auto _ : state) {
        model.setCurrentJob(toOther ? QStringLiteral("other-500") : QStringLiteral("bench"));
        benchmark::DoNotOptimize(window.grabWindow());
        toOther = !toOther;
    }
}
BENCHMARK(BM_SwitchJob)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QUICK_BACKEND", "software");
    QGuiApplication application(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
