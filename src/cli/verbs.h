#pragma once

#include "cli/cli.h"

namespace plotwright::cli {

int verbList(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int verbRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int verbExpr(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int verbIrrigationRun(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int verbMaterial(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int verbHistory(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace plotwright::cli
