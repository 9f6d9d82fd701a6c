// Saves a document whose theme name and one job's name are the second argument into the folder
// given first. Built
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
    Job job;
    job.id = std::string("job-") + argv[2];
    job.name = argv[2];
    JobLine line;
    line.id = "1";
    line.calculatorKey = "irrigation.run";
    line.label = "Run 1";
    job.lines.push_back(line);
    LocalData::Changes changes{.themeName = argv[2], .jobs = Jobs{std::make_shared<const Job>(job)}};
    changes.currentJobId.emplace(job.id);
    store.save(LocalData().copyWith(std::move(changes)));
    return 0;
}
