// Saves a document whose theme name is the second argument into the folder given first. Built
// with the store's fault points: PLOTWRIGHT_KILL_AT stops it at the named point of the save.
#include <iostream>

#include "storage/local_store.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: store_kill_child <folder> <theme name>\n";
        return 64;
    }
    using namespace plotwright::storage;
    LocalStore store(argv[1], platformFileSystem(), systemNow);
    store.save(LocalData().copyWith({.themeName = argv[2]}));
    return 0;
}
