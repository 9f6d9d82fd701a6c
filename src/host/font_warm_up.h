#pragma once

#include <thread>

namespace plotwright::host {

// Reads the system's font configuration (on Linux, fontconfig's files and caches, a quarter of
// the work before the first frame) on a thread of its own while the program loads its libraries
// and builds its window, so that the first text laid out does not wait for it. Nothing happens
// where the fonts are not configured that way. Joined when destroyed.
class FontConfigurationWarmUp {
public:
    FontConfigurationWarmUp();
    ~FontConfigurationWarmUp();
    FontConfigurationWarmUp(const FontConfigurationWarmUp&) = delete;
    FontConfigurationWarmUp& operator=(const FontConfigurationWarmUp&) = delete;

private:
    std::thread thread_;
};

}  // namespace plotwright::host
