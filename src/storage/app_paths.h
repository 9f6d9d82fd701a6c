#pragma once

#include <filesystem>

namespace plotwright::storage {

// The per-user application-support folder. Linux and other POSIX systems: $XDG_DATA_HOME when it
// is an absolute path, else $HOME/.local/share, then "plotwright". Raises FileError when the
// platform gives no such folder (no HOME). Does not create anything.
std::filesystem::path applicationSupportFolder();

// The program's data folder: applicationSupportFolder() / "plotwright".
std::filesystem::path appDataFolder();

}  // namespace plotwright::storage
