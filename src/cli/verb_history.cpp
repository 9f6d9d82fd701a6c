#include <cstdio>
#include <ostream>

#include "cli/verbs.h"
#include "core/json_text.h"
#include "storage/local_data_controller.h"
#include "storage/local_store.h"
#include "storage/time_text.h"

namespace plotwright::cli {
namespace {

std::string localSecondText(storage::Instant when) {
    const auto t = storage::toLocalDateTime(when);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%lld-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return buffer;
}

// RFC 4180: a field holding a comma, quote or line break is quoted, quotes doubled.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) {
        return text;
    }
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') {
            out.push_back('"');
        }
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) {
            out += " | ";
        }
        out += parts[i];
    }
    return out;
}

}  // namespace

std::optional<storage::LocalData> readLocalData(const std::string& verb, std::ostream& err) {
    // Only reads: the store's read() never renames, writes or creates anything.
    storage::LocalStore::Snapshot snapshot;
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
        for (std::size_t i = 0; i < history.size(); ++i) {
            out << (i > 0 ? "," : "") << core::writeJson(history[i].toJson());
        }
        out << "]\n";
    } else if (csv) {
        out << "id,when,section,calculator,inputs,result,formula,steps\r\n";
        for (const auto& entry : history) {
            out << csvField(entry.id) << ',' << csvField(localSecondText(entry.when)) << ','
                << csvField(entry.section) << ',' << csvField(entry.calculator) << ','
                << csvField(joined(entry.inputs)) << ',' << csvField(entry.result) << ','
                << csvField(entry.formula) << ',' << csvField(joined(entry.steps)) << "\r\n";
        }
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
