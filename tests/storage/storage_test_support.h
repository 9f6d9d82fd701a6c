/*
 * Gives the storage tests their shared tools: throwaway folders, reading and writing of whole
 * files, sample documents, and a file system that fails on demand. A test hands FaultyFileSystem
 * to the code under test in place of the real one; every operation is numbered, shown to the hook
 * and logged before it reaches the wrapped file system. The sample builders work from fixed ids,
 * times and texts, so the same arguments give the same content again, and a loaded document can be
 * compared with a newly built one.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "storage/document_text.h"
#include "storage/file_system.h"
#include "storage/local_data.h"

namespace plotwright::storage {

// GoogleTest shows a document that fails a comparison as its text, not as bytes.
inline void PrintTo(const LocalData& data, std::ostream* out) {
    // GoogleTest finds this function by argument-dependent lookup, so it has to stay in
    // LocalData's namespace. An exception from encoding must not escape while a failure is being
    // printed; its reason is printed instead.
    try {
        *out << encodeDocument(data);
    } catch (const std::exception& e) {
        *out << "<document that cannot be written: " << e.what() << ">";
    }
}

}  // namespace plotwright::storage

namespace plotwright::storage::testing {

namespace fs = std::filesystem;

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir() {
        // create_directory fails on an existing name, so a fresh random name is ours alone.
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            fs::path candidate =
                fs::temp_directory_path() / ("plotwright-storage-" + std::to_string(random()));
            // The result is false when the folder already exists, which leads to the next name.
            // Other errors, such as a missing right to write, throw from here at once.
            if (fs::create_directory(candidate)) {
                path_ = candidate;
                return;
            }
        }
        throw std::runtime_error("cannot create a temporary folder");
    }
    ~TempDir() {
        // The overloads taking an error code do not throw, which matters in a destructor: an
        // exception leaving it would end the test program.
        std::error_code ignored;
        // A test may have taken rights away from the folder. Without them the entries inside could
        // not be deleted, so they are added back first.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
        fs::remove_all(path_, ignored);
    }
    // A copy would remove the folder a second time, perhaps while the other object is still using
    // it.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Reads in binary, so line ends come back as the bytes on the disk on each platform. A file that
// cannot be opened gives an empty text, not an error.
inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Creates the folders above the file when needed and replaces earlier content. The stream is a
// temporary, closed at the end of its statement, so the text can be read back as soon as this
// returns.
inline void writeText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Every file in a folder (not recursive) by name, with its bytes: compared before and after to
// prove nothing was renamed, written or deleted.
inline std::map<std::string, std::string> folderContents(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Iterating over a missing folder would throw. It gives an empty map instead, the same as a
    // folder without entries.
    if (!fs::exists(folder)) {
        return files;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        // A subfolder counts by name alone: its coming or going shows in a comparison, a change
        // inside it does not.
        files[entry.path().filename().string()] =
            entry.is_regular_file() ? readText(entry.path()) : std::string("<dir>");
    }
    return files;
}

// PLOTWRIGHT_TEST_DATA must be defined by the build as the folder above storage/data.
inline std::string fixture(const std::string& name) {
    return readText(fs::path(PLOTWRIGHT_TEST_DATA) / "storage" / "data" / name);
}

enum class FileOp { exists, readFile, writeFile, rename, remove, createDirectories, syncDirectory };

// These words go into the log that tests compare literally, as in "mkdir plotwright", so changing
// one changes what those tests expect. A new FileOp needs its case here.
inline const char* opName(FileOp op) {
    switch (op) {
        case FileOp::exists:
            return "exists";
        case FileOp::readFile:
            return "read";
        case FileOp::writeFile:
            return "write";
        case FileOp::rename:
            return "rename";
        case FileOp::remove:
            return "remove";
        case FileOp::createDirectories:
            return "mkdir";
        case FileOp::syncDirectory:
            return "syncdir";
    }
    return "?";
}

// Wraps a real file system; before each operation the hook may throw a FileError (an injected
// failure) or end the process (an injected crash). Operations are numbered from 0.
class FaultyFileSystem : public FileSystem {
public:
    using Hook = std::function<void(FileOp op, const fs::path& path, int index)>;

    explicit FaultyFileSystem(std::shared_ptr<FileSystem> inner) : inner_(std::move(inner)) {}

    // May be set, replaced or emptied between operations; an empty hook lets everything through.
    // The index it receives counts from the construction of this object, not from the moment the
    // hook was set.
    Hook hook;
    std::vector<std::string> log;  // "op name" of each operation that went through

    bool exists(const fs::path& p) override {
        before(FileOp::exists, p);
        return inner_->exists(p);
    }
    std::string readFile(const fs::path& p) override {
        before(FileOp::readFile, p);
        return inner_->readFile(p);
    }
    void writeFileDurably(const fs::path& p, std::string_view bytes) override {
        before(FileOp::writeFile, p);
        inner_->writeFileDurably(p, bytes);
    }
    // The hook and the log get the source path; the target is not passed on. A test that aims at
    // the last rename of a save therefore looks for the name of the temporary file.
    void rename(const fs::path& from, const fs::path& to) override {
        before(FileOp::rename, from);
        inner_->rename(from, to);
    }
    void remove(const fs::path& p) override {
        before(FileOp::remove, p);
        inner_->remove(p);
    }
    void createDirectories(const fs::path& p) override {
        before(FileOp::createDirectories, p);
        inner_->createDirectories(p);
    }
    void syncDirectory(const fs::path& p) override {
        before(FileOp::syncDirectory, p);
        inner_->syncDirectory(p);
    }

    // The number of operations attempted. Those stopped by the hook count as well, so this can be
    // larger than log.size().
    int count() const { return index_; }

private:
    // The order carries the meaning. The number is taken first, so a failed attempt uses one up.
    // The hook comes next: if it throws, neither the log line nor the wrapped call happens, and
    // the disk stays as it was. The log line is written before the wrapped call, so it stays even
    // when the real operation then fails.
    void before(FileOp op, const fs::path& p) {
        int index = index_++;
        if (hook) {
            hook(op, p, index);
        }
        // The file name without its folder, so that the log reads the same in each randomly named
        // temporary folder.
        log.push_back(std::string(opName(op)) + " " + p.filename().string());
    }

    std::shared_ptr<FileSystem> inner_;
    int index_ = 0;
};

// Fails every operation that would change the folder, as a read-only folder does.
inline void failChanges(FaultyFileSystem& fs, int error, const std::string& reason) {
    // The error and reason are captured by copy, because the hook lives on after this function
    // returns. Checks and reads pass, so loading still works.
    fs.hook = [error, reason](FileOp op, const fs::path& p, int) {
        if (op != FileOp::exists && op != FileOp::readFile) {
            throw FileError(std::string("Cannot ") + opName(op) + " " + p.string() + ": " + reason,
                            error);
        }
    };
}

// A document with n history entries shaped like the screens' entries, with non-ASCII text.
inline LocalData sampleDocument(int entries, const std::string& tag = "") {
    LocalData::History history;
    for (int i = 0; i < entries; ++i) {
        SavedCalculation e;
        e.id = std::to_string(1741356309120455LL + i) + "_" + std::to_string(i);
        // Each entry is a little over a second older than the one before, so the first is the
        // newest. Entry 1 lies at 1741356309120455 − 1000123 = 1741356308120332 µs, which also
        // gives it other microsecond digits.
        e.when = Instant(std::chrono::microseconds(1741356309120455LL - i * 1'000'123LL));
        e.section = i % 2 ? "Landscape Design" : "Irrigation";
        e.calculator = i % 2 ? "Slope / grade" : "Friction loss (Hazen–Williams)";
        e.inputs = {"Rise: 2.5 ft", "Horizontal run: 40 ft", "Pipe: ½″ PVC · class 200"};
        e.result = std::to_string(i) + ".250 % " + tag;
        e.formula = "grade = rise ÷ run × 100";
        e.steps = {"2.5 ft ÷ 40 ft = 0.0625", "0.0625 × 100 = 6.25 %", "θ = 3.58°",
                   "Q = 2.1 GPM · ΔP = 1.3 psi"};
        history.push_back(std::move(e));
    }
    LocalData::MaterialPresets materials;
    // Some members are left without a value, and the next preset has none set, so absent values
    // are stored and read back along with present ones.
    materials.insertOrAssign("gravel", MaterialPreset{45.0, 2800.0, std::nullopt, 0.5, 12.0, 4.25});
    materials.insertOrAssign("custom:Pine straw “bale”", MaterialPreset{});
    LocalData::IrrigationPresets irrigation;
    irrigation.insertOrAssign(
        "riser:½″", IrrigationPreset{"½″ riser", "riser", 0.622, 1.5, std::nullopt, std::nullopt});
    irrigation.insertOrAssign("outlet:MP2000", IrrigationPreset{"MP2000", "outlet", std::nullopt,
                                                                std::nullopt, 40.0, 0.43});
    return LocalData(std::move(history), std::move(materials), 2, "Ocean",
                     {"Landscape/Slope / grade", "Irrigation/Precipitation rate"},
                     std::move(irrigation));
}

// A job of `lines` lines that exercises every stored member: estimate lines with choices and
// amounts, and an irrigation run line with parts, non-ASCII and quotes in its texts.
inline Job sampleJob(const std::string& id, const std::string& name, int lines) {
    Job job;
    job.id = id;
    job.name = name;
    job.client = "Ann “Smith”";
    job.site = "12 Elm St.\nBack gate";
    job.notes = "Gate code 4471";
    job.created = Instant(std::chrono::microseconds(1741356309120455LL));
    job.updated = Instant(std::chrono::microseconds(1741356309120000LL + lines));
    for (int i = 0; i < lines; ++i) {
        JobLine line;
        line.id = "l" + std::to_string(i);
        line.created = job.created;
        line.updated = job.updated;
        // Every third line is an irrigation run: of five lines, numbers 0, 1, 3 and 4 are
        // estimates and number 2 is a run.
        if (i % 3 == 2) {
            line.calculatorKey = "irrigation.run";
            line.label = "Irrigation run " + std::to_string(i + 1);
            line.fields = {{"initialPressure", "55"}, {"initialFlow", "6.5"}};
            line.parts = {{{"type", "pipe"}, {"length", "50"}, {"diameter", "0.75"}},
                          {{"type", "joint"}, {"joint", "tee"}},
                          {{"type", "outlet"}, {"preset", "outlet:MP2000"}}};
            line.summary.result = "End pressure 41.2 psi";
            line.summary.endPressurePsi = 41.2;
            line.summary.warning = "Velocity above 5 ft/s in part B";
        } else {
            line.calculatorKey = "landscape.material-estimate";
            line.label = "Material estimate " + std::to_string(i + 1);
            line.note = i == 0 ? "=front bed, by the fence" : "";
            line.fields = {{"material", "mulch"}, {"length", std::to_string(10 + i)},
                           {"width", "4.5"}, {"depth", "3"}, {"waste", "10"},
                           {"wholePackages", "true"}};
            line.summary.result = "0.458 yd³";
            line.summary.quantity = 0.458 + i;
            line.summary.unit = "yd³";
            line.summary.material = "Mulch";
            line.summary.packages = 6.0 + i;
            line.summary.weightLb = 550.0;
            line.summary.costUsd = 27.0 + 0.5 * i;
        }
        line.summary.inputs = {"Length: 12 ft", "Width: 4.5 ft"};
        line.summary.formula = "volume = area × depth";
        line.summary.steps = {"12 ft × 4.5 ft = 54 ft²", "54 ft² × 0.25 ft = 13.5 ft³"};
        job.lines.push_back(std::move(line));
    }
    return job;
}

// sampleDocument holding `jobs` jobs of `lines` lines each; the second job is current.
inline LocalData sampleDocumentWithJobs(int entries, int jobs, int lines,
                                        const std::string& tag = "") {
    Jobs list;
    for (int j = 0; j < jobs; ++j) {
        // A document holds its jobs as shared pointers to const, so a job is finished before it
        // goes in. The tag becomes part of the name: tag "b" gives "Job 0b".
        list.push_back(std::make_shared<const Job>(
            sampleJob("job" + std::to_string(j), "Job " + std::to_string(j) + tag, lines)));
    }
    LocalData::Changes changes{.jobs = std::move(list)};
    // The id "job1" belongs to the second job. With fewer than two jobs it would name none, so no
    // current job is set.
    if (jobs > 1) {
        changes.currentJobId.emplace("job1");
    }
    return sampleDocument(entries, tag).copyWith(std::move(changes));
}

}  // namespace plotwright::storage::testing
