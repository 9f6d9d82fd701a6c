#pragma once

#include <optional>
#include <string>

#include "cli/cli.h"
#include "storage/local_data.h"

namespace plotwright::cli {

int verbList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int verbRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int verbExpr(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int verbIrrigationRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int verbMaterial(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int verbHistory(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int verbJob(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The user's local data, read without writing, renaming or creating anything. Says on `err` when
// the backup stood in for a damaged main file; nullopt (after saying why) when neither could be
// read.
std::optional<storage::LocalData> readLocalData(const std::string& verb, std::ostream& err);

}  // namespace plotwright::cli
