// Reading the document while another program saves it (plotwright-calc beside the window): a
// normal save must never look like a missing or damaged file to the reader.
#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "storage/local_store.h"
#include "storage/storage_test_support.h"

namespace plotwright::storage {
namespace {

using namespace testing;
using Folder = std::map<std::string, std::string>;

void setFolder(const fs::path& folder, const Folder& files) {
    const Folder now = folderContents(folder);
    for (const auto& [name, bytes] : now) {
        if (!files.contains(name)) {
            fs::remove(folder / name);
        }
    }
    for (const auto& [name, bytes] : files) {
        if (auto it = now.find(name); it == now.end() || it->second != bytes) {
            writeText(folder / name, bytes);
        }
    }
}

// What the folder holds before each file operation of real saves of `documents`, in turn, and
// after the last: every state a reader can meet.
std::vector<Folder> statesOfSaves(const fs::path& folder, const std::vector<LocalData>& documents) {
    std::vector<Folder> states{folderContents(folder)};
    auto note = [&] {
        Folder now = folderContents(folder);
        if (now != states.back()) {
            states.push_back(std::move(now));
        }
    };
    auto recording = std::make_shared<FaultyFileSystem>(platformFileSystem());
    recording->hook = [&](FileOp, const fs::path&, int) { note(); };
    for (const auto& document : documents) {
        LocalStore(folder, recording, systemNow).save(document);
    }
    note();
    return states;
}

TEST(LocalStoreRead, ASaveBetweenAnyTwoStepsOfAReadIsNeverDamage) {
    const LocalData first = sampleDocument(1, "first");
    const LocalData second = sampleDocument(2, "second");
    const LocalData third = sampleDocument(3, "third");
    const struct {
        const char* name;
        std::vector<LocalData> before;  // saved before the reader starts
    } folders[] = {
        {"empty folder", {}},
        {"main file only", {first}},
        {"main file and backup", {first, first}},
    };
    for (const auto& start : folders) {
        TempDir root;
        const fs::path folder = root.path() / "plotwright";
        for (const auto& document : start.before) {
            LocalStore(folder, platformFileSystem(), systemNow).save(document);
        }
        const Folder initial = folderContents(folder);
        const std::vector<Folder> states = statesOfSaves(folder, {second, third});
        ASSERT_GE(states.size(), 6u) << start.name;

        // Whether the saves wrote a new temporary file on their way from state `from` to `to`.
        auto writesTemporary = [&](std::size_t from, std::size_t to) {
            for (std::size_t k = from + 1; k <= to; ++k) {
                const auto now = states[k].find(temporaryFileName);
                const auto before = states[k - 1].find(temporaryFileName);
                if (now != states[k].end() &&
                    (before == states[k - 1].end() || before->second != now->second)) {
                    return true;
                }
            }
            return false;
        };
        // Before each of the reader's first five file operations the saves move on by any
        // number of states: every interleaving of one read with two saves. Writing and flushing
        // a whole document takes longer than a look-up or an open that fails, so a schedule in
        // which a save writes its file during one of those is not one a reader can meet; during
        // a file's reading, anything may happen.
        constexpr std::size_t slots = 5;
        std::vector<std::size_t> at(slots, 0);
        int schedules = 0;
        auto check = [&] {
            setFolder(folder, states[at[0]]);
            auto reader = std::make_shared<FaultyFileSystem>(platformFileSystem());
            bool possible = true;
            FileOp previousOp = FileOp::exists;
            std::string previousName;
            reader->hook = [&](FileOp op, const fs::path& path, int index) {
                if (index > 0 && static_cast<std::size_t>(index) < slots) {
                    const std::size_t from = at[index - 1];
                    const bool readAFile =
                        previousOp == FileOp::readFile && states[from].contains(previousName);
                    if (!readAFile && writesTemporary(from, at[index])) {
                        possible = false;
                    }
                    if (at[index] != from) {
                        setFolder(folder, states[at[index]]);
                    }
                }
                previousOp = op;
                previousName = path.filename().string();
            };
            std::string schedule;
            for (const std::size_t k : at) {
                schedule += std::to_string(k) + " ";
            }
            LocalStore::Snapshot snapshot;
            std::string failure;
            try {
                snapshot = LocalStore(folder, reader, systemNow).read();
            } catch (const std::exception& e) {
                failure = e.what();
            }
            if (!possible) {
                return;
            }
            ++schedules;
            if (!failure.empty()) {
                ADD_FAILURE() << start.name << ", states " << schedule << ": " << failure;
                return;
            }
            EXPECT_FALSE(snapshot.fromBackup)
                << start.name << ", states " << schedule << ": "
                << snapshot.activeError.value_or("");
            const bool known = snapshot.data == second || snapshot.data == third ||
                               (initial.empty() ? snapshot.data == LocalData()
                                                : snapshot.data == first);
            EXPECT_TRUE(known) << start.name << ", states " << schedule;
        };
        // Every non-decreasing choice of states for the slots.
        std::function<void(std::size_t, std::size_t)> choose = [&](std::size_t slot,
                                                                   std::size_t from) {
            if (slot == slots) {
                check();
                return;
            }
            for (std::size_t k = from; k < states.size(); ++k) {
                at[slot] = k;
                choose(slot + 1, k);
            }
        };
        choose(0, 0);
        EXPECT_GT(schedules, 50) << start.name;
        if (::testing::Test::HasFailure()) {
            return;  // one folder's failures tell the story
        }
    }
}

TEST(LocalStoreRead, ReadsBesideAWriterWithSlowRenamesSeeOnlySavedDocuments) {
    TempDir root;
    const fs::path folder = root.path() / "plotwright";
    const LocalData documents[] = {sampleDocument(1, "a"), sampleDocument(2, "b")};
    LocalStore(folder, platformFileSystem(), systemNow).save(documents[0]);
    LocalStore(folder, platformFileSystem(), systemNow).save(documents[1]);

    auto slow = std::make_shared<FaultyFileSystem>(platformFileSystem());
    slow->hook = [](FileOp op, const fs::path&, int) {
        if (op == FileOp::rename) {
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    };
    std::atomic<bool> done = false;
    std::atomic<int> saves = 0;
    std::atomic<int> failedSaves = 0;
    std::thread writer([&] {
        LocalStore store(folder, slow, systemNow);
        while (!done) {
            // On Windows a reader's open handle can make a rename fail for longer than the file
            // system's retries under load; such a save fails whole, which is not what is checked
            // here, and an exception must not end the thread.
            try {
                store.save(documents[saves % 2]);
                ++saves;
            } catch (const std::exception&) {
                ++failedSaves;
            }
        }
    });
    int problems = 0;
    std::string first;
    // Until the writer has saved often enough; the cap only keeps a stuck writer from hanging.
    for (int i = 0; (i < 200 || saves < 30) && i < 2'000'000 && failedSaves < 1'000; ++i) {
        try {
            const auto snapshot = LocalStore(folder, platformFileSystem(), systemNow).read();
            if (snapshot.fromBackup ||
                !(snapshot.data == documents[0] || snapshot.data == documents[1])) {
                ++problems;
                first = first.empty() ? snapshot.activeError.value_or("another document") : first;
            }
        } catch (const std::exception& e) {
            ++problems;
            first = first.empty() ? e.what() : first;
        }
    }
    done = true;
    writer.join();
    EXPECT_GE(saves, 30);
    EXPECT_EQ(problems, 0) << first;
}

}  // namespace
}  // namespace plotwright::storage
