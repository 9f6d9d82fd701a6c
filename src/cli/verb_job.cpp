/*
 * Lists the saved jobs, shows one, or exports one as CSV. verbJob takes off the action word and
 * passes the remaining arguments to one handler, which checks them before it loads anything
 * through readLocalData. Showing and exporting then look the job up with findJob, whose pointer
 * refers to a job held by the loaded data, so that data has to stay alive until the output is
 * done. Unreadable data, an unresolved name and a failed write have separate exit codes.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "cli/verbs.h"
#include "calculators/catalog.h"
#include "core/json_text.h"
#include "core/number_text.h"
#include "storage/job_csv.h"
#include "storage/job_totals.h"

namespace plotwright::cli {
namespace {

using storage::Job;

// "1234567.5" → "1,234,567.5"; the sign and the fraction are kept as they are.
std::string grouped(const std::string& text) {
    const std::size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    // Grouping stops at the decimal point or at an exponent, so 1e+21 comes back unchanged.
    std::size_t end = text.find_first_of(".e", start);
    if (end == std::string::npos) {
        end = text.size();
    }
    std::string out = text.substr(0, start);
    for (std::size_t i = start; i < end; ++i) {
        out.push_back(text[i]);
        // Counts the whole digits still to come; a comma follows whenever that is a multiple of
        // three other than zero. For -1234567.5 start is 1 and end is 8: 6 digits are left after
        // the 1 and 3 after the 4, which gives -1,234,567.5.
        const std::size_t left = end - i - 1;
        if (left > 0 && left % 3 == 0) {
            out.push_back(',');
        }
    }
    return out + text.substr(end);
}

std::string money(double usd) {
    return "$" + grouped(core::fixedText(usd, 2));
}

std::string amount(double value, int decimals) {
    return grouped(core::fixedText(value, decimals));
}

// The singular is used for exactly 1, so 0 and 1.5 both read as packages.
std::string packagesText(double count) {
    return grouped(core::ecmaNumberText(count)) + (count == 1 ? " package" : " packages");
}

std::string linesText(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " line" : " lines");
}

std::string calculatorTitle(const std::string& key) {
    const auto entry = calculators::findCalculatorByKey(key);
    // A stored line may carry a key that the catalog does not know; it is then shown under the key
    // itself.
    return entry ? entry->calculator->title : key;
}

// A stored text over several lines, each line after the first indented under the label.
std::string indented(const std::string& text, const std::string& indent) {
    // The first line gets no indent because the caller has already written a label or an indent
    // before it.
    std::string out;
    for (char c : text) {
        out.push_back(c);
        if (c == '\n') {
            out += indent;
        }
    }
    return out;
}

// The job the user named: by its name as stored, then by its name in other letters or spacing,
// then by its id. Several jobs under that name, or none: nullopt after saying so.
const Job* findJob(const storage::LocalData& data, const std::string& name, std::ostream& err,
                   const char* verb) {
    std::vector<const Job*> found;
    for (const auto& job : data.jobs()) {
        if (job->name == name) {
            found.push_back(job.get());
        }
    }
    // The looser comparison runs only when no stored name matches exactly. With jobs named Yard
    // and yard, asking for yard finds the second one instead of being called ambiguous.
    if (found.empty()) {
        for (const auto& job : data.jobs()) {
            if (storage::sameJobName(job->name, name)) {
                found.push_back(job.get());
            }
        }
    }
    if (found.empty()) {
        // Ids come last, so a job whose name equals another job's id is the one found.
        if (const auto byId = data.findJob(name)) {
            return byId.get();
        }
        err << "plotwright-calc job " << verb << ": no job named \u201c" << name
            << "\u201d. plotwright-calc job list shows the jobs.\n";
        return nullptr;
    }
    // Several matches are refused rather than settled by picking the first; the printed ids give
    // the user something that tells the jobs apart.
    if (found.size() > 1) {
        err << "plotwright-calc job " << verb << ": " << found.size() << " jobs are named \u201c"
            << name << "\u201d; name one by its id:";
        for (const Job* job : found) {
            err << " " << job->id;
        }
        err << "\n";
        return nullptr;
    }
    return found.front();
}

std::string takeName(std::vector<std::string>& args) {
    // The name has to come before the flags: "job show --json Yard" is refused, because --json
    // stands where the name is expected.
    if (args.empty() || args[0].rfind("--", 0) == 0) {
        throw UsageError("a job name is needed");
    }
    std::string name = args[0];
    args.erase(args.begin());
    return name;
}

// Called once the known flags have been taken out, so whatever is left was not understood. The
// first leftover is the one named.
void requireNoMore(const std::vector<std::string>& args) {
    if (!args.empty()) {
        throw UsageError("unexpected argument \"" + args[0] + "\"");
    }
}

int listJobs(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    requireNoMore(args);
    const auto data = readLocalData("job list", err);
    if (!data) {
        return exitDataUnreadable;
    }
    if (data->jobs().empty()) {
        out << "No jobs.\n";
        return exitOk;
    }
    for (const auto& job : data->jobs()) {
        const bool current = data->currentJobId() == job->id;
        // Both markers are two characters wide, which keeps the names in one column.
        out << (current ? "* " : "  ") << job->name;
        if (!job->client.empty()) {
            out << " (" << job->client << ")";
        }
        out << "  " << linesText(job->lines.size());
        // The cost is optional: a job without one ends after its line count instead of showing
        // $0.00.
        if (const auto cost = storage::jobTotals(*job).costUsd) {
            out << "  " << money(*cost);
        }
        out << "\n";
    }
    return exitOk;
}

void printJob(const Job& job, int decimals, std::ostream& out) {
    out << job.name << "\n";
    if (!job.client.empty()) {
        // The indent is as wide as the label before it, here 8 spaces for "Client: ", so that
        // later lines of the text start under the first.
        out << "Client: " << indented(job.client, "        ") << "\n";
    }
    if (!job.site.empty()) {
        out << "Site: " << indented(job.site, "      ") << "\n";
    }
    if (!job.notes.empty()) {
        out << "Notes: " << indented(job.notes, "       ") << "\n";
    }
    if (job.lines.empty()) {
        out << "\nNo lines.\n";
        return;
    }
    out << "\n";
    for (std::size_t i = 0; i < job.lines.size(); ++i) {
        const auto& line = job.lines[i];
        const auto& s = line.summary;
        const std::string indent(std::to_string(i + 1).size() + 2, ' ');
        out << i + 1 << ". " << line.label << " \u00b7 " << calculatorTitle(line.calculatorKey)
            << "\n";
        if (!s.result.empty()) {
            out << indent << indented(s.result, indent) << "\n";
        }
        // Collected first and joined afterwards, so the separator falls between amounts whichever
        // of them are present, and a line without amounts prints no empty row.
        std::vector<std::string> amounts;
        if (s.packages) {
            amounts.push_back(packagesText(*s.packages));
        }
        if (s.weightLb) {
            amounts.push_back(amount(*s.weightLb, decimals) + " lb");
        }
        if (s.costUsd) {
            amounts.push_back(money(*s.costUsd));
        }
        if (s.endPressurePsi && s.result.empty()) {  // a run's result text names it already
            amounts.push_back("End pressure " + amount(*s.endPressurePsi, decimals) + " psi");
        }
        for (std::size_t a = 0; a < amounts.size(); ++a) {
            out << (a == 0 ? indent : " \u00b7 ") << amounts[a];
        }
        out << (amounts.empty() ? "" : "\n");
        if (!s.warning.empty()) {
            out << indent << indented(s.warning, indent) << "\n";
        }
        if (!line.note.empty()) {
            out << indent << "Note: " << indented(line.note, indent + "      ") << "\n";
        }
    }

    const auto totals = storage::jobTotals(job);
    const auto material = [](const storage::JobTotalGroup& t) { return t.material && t.quantity; };
    // The heading is left out when nothing would follow it: no material group with a quantity and
    // no total cost.
    if (std::none_of(totals.groups.begin(), totals.groups.end(), material) && !totals.costUsd) {
        return;
    }
    out << "\nTotals\n";
    for (const auto& t : totals.groups) {
        if (!material(t)) {
            continue;
        }
        out << t.name << " \u00b7 " << linesText(t.lines) << " \u00b7 "
            << amount(*t.quantity, decimals) << (t.unit.empty() ? "" : " ") << t.unit;
        if (t.packages) {
            out << " \u00b7 " << packagesText(*t.packages);
        }
        if (t.weightLb) {
            out << " \u00b7 " << amount(*t.weightLb, decimals) << " lb";
        }
        if (t.costUsd) {
            out << " \u00b7 " << money(*t.costUsd);
        }
        out << "\n";
    }
    if (totals.costUsd) {
        out << "Total cost: " << money(*totals.costUsd) << "\n";
    }
}

int showJob(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    const std::string name = takeName(args);
    const bool json = FlagReader::takeSwitch(args, "--json");
    requireNoMore(args);
    const auto data = readLocalData("job show", err);
    if (!data) {
        return exitDataUnreadable;
    }
    const Job* job = findJob(*data, name, err, "show");
    if (job == nullptr) {
        return exitNoSuchJob;
    }
    if (json) {
        out << core::writeJson(storage::jobToJson(*job)) << "\n";
    } else {
        printJob(*job, data->decimals(), out);
    }
    return exitOk;
}

int exportJob(std::vector<std::string> args, std::ostream& out, std::ostream& err) {
    const std::string name = takeName(args);
    const auto file = FlagReader::takeValue(args, "--csv");
    if (!file) {
        throw UsageError("--csv FILE is needed (- for standard output)");
    }
    requireNoMore(args);
    const auto data = readLocalData("job export", err);
    if (!data) {
        return exitDataUnreadable;
    }
    const Job* job = findJob(*data, name, err, "export");
    if (job == nullptr) {
        return exitNoSuchJob;
    }
    // Standard output gets the CSV alone, without the closing "Wrote" message, so it can be piped
    // onward.
    if (*file == "-") {
        storage::writeJobCsv(out, *job);
        return exitOk;
    }

    // Written beside the target first, so a full disk never leaves half a file under its name.
    // Arguments arrive as UTF-8; a char path would be read in the ANSI code page on Windows.
    const std::filesystem::path target(std::u8string(file->begin(), file->end()));
    // The suffix is added to the full name, so smith.csv is written as smith.csv.partial in the
    // same folder, which keeps the rename within one file system.
    std::filesystem::path partial = target;
    partial += ".partial";
    bool written = false;
    {
        // Binary mode keeps Windows from turning the line ends that writeJobCsv produces into
        // different ones.
        std::ofstream stream(partial, std::ios::binary | std::ios::trunc);
        if (stream) {
            storage::writeJobCsv(stream, *job);
            // Closing flushes the buffer, so a full disk may show up only now; the state has to be
            // tested after this call, not before. The file must also be closed before the rename,
            // which Windows can refuse for an open file.
            stream.close();
            written = !stream.fail();
        }
    }
    std::error_code error;
    if (written) {
        // Replaces an existing target. This overload reports failure through error instead of
        // throwing, so the cleanup below still runs.
        std::filesystem::rename(partial, target, error);
    }
    if (!written || error) {
        // Reusing error is harmless here, since the condition above has already been decided and a
        // failed removal is ignored.
        std::filesystem::remove(partial, error);
        err << "plotwright-calc job export: cannot write \"" << *file << "\"\n";
        return exitOutputFailed;
    }
    out << "Wrote " << linesText(job->lines.size()) << " of \u201c" << job->name << "\u201d to "
        << *file << "\n";
    return exitOk;
}

}  // namespace

int verbJob(const std::vector<std::string>& argsIn, std::ostream& out, std::ostream& err) {
    std::vector<std::string> args = argsIn;
    if (args.empty()) {
        throw UsageError("list, show or export is needed");
    }
    const std::string action = args[0];
    // With the action word gone, the handlers find the job name or their first flag at position 0.
    args.erase(args.begin());
    if (action == "list") {
        return listJobs(std::move(args), out, err);
    }
    if (action == "show") {
        return showJob(std::move(args), out, err);
    }
    if (action == "export") {
        return exportJob(std::move(args), out, err);
    }
    throw UsageError("unknown job command \"" + action + "\"");
}

}  // namespace plotwright::cli
