// Peak memory and time of loading a data folder the way the program does, above what the process
// held before loading. Usage: storage_memory <data folder>; prints
// "bytes baseline_kb peak_kb milliseconds history_entries material_presets".
#include <chrono>
#include <fstream>
#include <iostream>
#include <string>

#include "storage/local_store.h"

namespace {

// A line of /proc/self/status, in kB.
long statusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) {
            return std::stol(line.substr(field.size() + 1));
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: storage_memory <data folder>\n";
        return 64;
    }
    using namespace plotwright::storage;
    LocalStore store(argv[1], platformFileSystem(), systemNow);
    const auto bytes = std::filesystem::file_size(store.activePath());
    const long baseline = statusKb("VmRSS");
    const auto start = std::chrono::steady_clock::now();
    LocalData data = store.load();
    const auto elapsed = std::chrono::steady_clock::now() - start;
    const long peak = statusKb("VmHWM");
    std::cout << bytes << ' ' << baseline << ' ' << peak << ' '
              << std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count() << ' '
              << data.history().size() << ' ' << data.materialPresets().size() << '\n';
    return 0;
}
