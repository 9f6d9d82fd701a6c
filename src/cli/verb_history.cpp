/*
 * Loads the saved local data for reading and prints the calculation history from it as plain
 * lines, CSV or JSON. readLocalData turns a failed open or read into a message on the error stream
 * and an empty optional, so its callers, the job verb's handlers among them, just return
 * exitDataUnreadable. The arguments are checked before the data is opened.
 */
#include <ostream>

#include "cli/verbs.h"
#include "core/json_text.h"
#include "storage/history_csv.h"
#include "storage/local_data_controller.h"
#include "storage/local_store.h"
#include "storage/time_text.h"

namespace plotwright::cli {

std::optional<storage::LocalData> readLocalData(const std::string& verb, std::ostream& err) {
    // Only reads: the store's read() never renames, writes or creates anything.
    storage::LocalStore::Snapshot snapshot;
    // Declared outside the try so that the handler can tell a failed open, where this is still
    // null, from a failed read, where the folder is known and can be named.
    std::unique_ptr<storage::LocalStore> store;
    try {
        store = storage::LocalStore::openForApp();
        snapshot = store->read();
    } catch (const std::exception& e) {
        err << "plotwright-calc " << verb << ": " << storage::unavailablePrefix
            << storage::asSentence(e.what()) << "\n";
        // Messages name files alone; the folder they are in, once.
        if (store) {
            err << "Data folder: " << store->directory().string() << "\n";
        }
        return std::nullopt;
    }
    if (snapshot.fromBackup) {
        // The notice goes to the error stream, so CSV or JSON on the output stream stays
        // parseable.
        err << "plotwright-calc " << verb << ": the main file could not be read ("
            << snapshot.activeError.value_or("unknown error") << "); showing the backup copy.\n";
    }
    return snapshot.data;
}

int verbHistory(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    const bool json = FlagReader::takeSwitch(args, "--json");
    const bool csv = FlagReader::takeSwitch(args, "--csv");
    if (!args.empty()) {
        throw UsageError("unexpected argument \"" + args[0] + "\"");
    }
    if (json && csv) {
        throw UsageError("--json and --csv cannot be combined");
    }

    const auto data = readLocalData("history", err);
    if (!data) {
        return exitDataUnreadable;
    }
    const auto& history = data->history();

    if (json) {
        // Entry by entry: the output is never held whole beside the document.
        out << '[';
        // The comma goes before an entry, except the first, so an empty history prints [] and two
        // entries print [a,b].
        for (std::size_t i = 0; i < history.size(); ++i) {
            out << (i > 0 ? "," : "") << core::writeJson(history[i].toJson());
        }
        out << "]\n";
    } else if (csv) {
        storage::writeHistoryCsv(out, history);
    } else if (history.empty()) {
        out << "No saved calculations.\n";
    } else {
        for (const auto& entry : history) {
            out << storage::localMinuteText(entry.when) << "  " << entry.section << " • "
                << entry.calculator << "  " << entry.result << "\n";
        }
    }
    return exitOk;
}

}  // namespace plotwright::cli
