#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "storage/executor.h"
#include "storage/file_system.h"
#include "storage/local_data.h"
#include "storage/local_store.h"
#include "storage/time_text.h"
#include "ui/local_data_model.h"

namespace plotwright::ui::testing {

// A controller on a throw-away folder whose store work runs only when the test says so.
struct ControllerHarness {
    QTemporaryDir folder;
    storage::ManualExecutor executor;
    std::unique_ptr<LocalDataModel> model;

    ControllerHarness() {
        const std::filesystem::path path = folder.path().toStdString();
        model = std::make_unique<LocalDataModel>(executor, [path] {
            return std::make_unique<storage::LocalStore>(path, storage::platformFileSystem(),
                                                         storage::systemNow);
        });
    }

    storage::LocalStore store() const {
        return storage::LocalStore(folder.path().toStdString(), storage::platformFileSystem(),
                                   storage::systemNow);
    }

    // Writes a document as a previous run would have left it.
    void seed(const storage::LocalData& document) const { store().save(document); }

    void load() {
        model->initialize();
        executor.runAll();
    }

    // Storage that was ready becomes unavailable: the document can no longer be read (and has
    // no backup), and the user's Retry fails.
    void loseStorage() {
        executor.runAll();  // saves still queued would write the document back
        const std::filesystem::path path = folder.path().toStdString();
        std::filesystem::remove(path / storage::backupFileName);
        std::ofstream(path / storage::activeFileName) << "{ \"history\": [";
        model->retry();
        executor.runAll();
    }
};

}  // namespace plotwright::ui::testing
