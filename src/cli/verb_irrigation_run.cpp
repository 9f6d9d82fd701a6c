/*
 * Reads a chain of parts from a JSON document, passes it to the irrigation calculation and prints
 * a worksheet or JSON. verbIrrigationRun first turns the unit choice into one RunKeys record,
 * which sets the key names, units and number reading for the rest, so metric and US documents
 * share a single path. readPart converts the parts in document order, and Run::calculate then
 * takes the whole list. Malformed input raises UsageError, while an ArgumentError from the
 * calculation is printed and becomes exitCalculationError.
 */
#include <cmath>
#include <ostream>
#include <set>

#include <nlohmann/json.hpp>

#include "calculators/irrigation_run.h"
#include "cli/input.h"
#include "cli/verbs.h"
#include "core/errors.h"
#include "core/json_text.h"
#include "core/number_text.h"

namespace plotwright::cli {

using calculators::IrrigationPart;
using calculators::IrrigationPartType;
using calculators::IrrigationRunResult;
using core::Quantity;
using core::Unit;
using Json = nlohmann::ordered_json;
namespace Run = calculators::IrrigationRunCalculators;

namespace {

// A field's value: a number, or a text read as the run screen reads that field, in the unit
// and unit system its key names ("25 mm", "12'6\"", "50+5", "3,5" in metric).
std::optional<double> optionalNumber(const Json& object, const char* key, const std::string& where,
                                     Unit unit, core::UnitSystem system) {
    auto it = object.find(key);
    // A missing key and an explicit null count as the same thing, so the caller's default covers
    // both, and requiredNumber reports both as missing.
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    if (it->is_string()) {
        return measureArgument(it->get<std::string>(), where + key, unit, system);
    }
    // 1e400 parses, as infinity; no field can use it.
    if (!it->is_number() || !std::isfinite(it->get<double>())) {
        // Booleans, arrays and objects end up here too, because is_number accepts JSON numbers
        // alone.
        throw UsageError(where + key + " must be a finite number");
    }
    return it->get<double>();
}

// Meant for top-level fields, hence the empty path prefix. The test below is for presence, not for
// the number: a pressure of 0 is returned like any other, and ranges are left to the calculation.
double requiredNumber(const Json& object, const char* key, Unit unit, core::UnitSystem system) {
    auto value = optionalNumber(object, key, "", unit, system);
    if (!value) {
        throw UsageError(std::string("missing ") + key);
    }
    return *value;
}

// Stops at the first key outside the known set, so a misspelt key, or one from the other unit
// system, is refused instead of being silently dropped. With --units metric, for example,
// diameterIn in the first part gives "unknown field parts[0].diameterIn".
void rejectUnknownKeys(const Json& object, const std::set<std::string>& known,
                       const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        if (!known.count(key)) {
            throw UsageError("unknown field " + where + key);
        }
    }
}

// Attaches the unit without converting the number. An absent value stays absent rather than
// becoming zero, so the calculation can tell the two apart.
std::optional<Quantity> inUnit(std::optional<double> value, Unit unit) {
    if (!value) {
        return std::nullopt;
    }
    return Quantity(*value, unit);
}

// The document's keys, named after the run's units: US customary, or metric with --units metric.
struct RunKeys {
    // Plain pointers are enough for the names, because runKeys fills them from string literals
    // that outlive the record.
    const char* pressure;
    const char* flow;
    const char* diameter;
    const char* length;
    const char* elevation;
    const char* outlet;
    // The units that bare numbers under these keys are taken to be in.
    calculators::IrrigationRunUnits units;
    core::UnitSystem system;
};

RunKeys runKeys(core::UnitSystem units) {
    const auto shown = calculators::irrigationRunUnits(units);
    if (units == core::UnitSystem::metric) {
        // Filled by position, so the names have to follow the order of the fields in RunKeys; two
        // swapped names would still compile and read one field as another.
        return {"pressureBar", "flowLpm",   "diameterMm", "lengthM",
                "elevationM",  "outletLpm", shown,        units};
    }
    return {"pressurePsi", "flowGpm",   "diameterIn", "lengthFt",
            "elevationFt", "outletGpm", shown,        units};
}

// Reads the fields each type uses, as the run screen does; the others are ignored.
IrrigationPart readPart(const Json& json, std::size_t index, const RunKeys& keys) {
    // The trailing dot lets a key be appended directly, as in parts[2].c. The index counts from
    // zero, as in JSON, while the worksheet numbers its parts from one, so parts[2] is part 3
    // there.
    const std::string where = "parts[" + std::to_string(index) + "].";
    if (!json.is_object()) {
        throw UsageError("parts[" + std::to_string(index) + "] must be an object");
    }
    rejectUnknownKeys(
        json, {"type", "label", keys.diameter, keys.length, "c", "k", keys.elevation, keys.outlet},
        where);
    auto typeIt = json.find("type");
    if (typeIt == json.end()) {
        throw UsageError("missing " + where + "type");
    }
    if (!typeIt->is_string()) {
        throw UsageError(where + "type must be a string");
    }
    auto type = calculators::irrigationPartTypeFromName(typeIt->get<std::string>());
    if (!type) {
        throw UsageError(where + "type must be pipe, joint, riser, valve or outlet, got \"" +
                         typeIt->get<std::string>() + "\"");
    }
    // The document has no field for the kind of joint, so an unlabelled joint is named as a 90°
    // elbow; other types fall back to their own type name.
    std::string label =
        *type == IrrigationPartType::joint
            ? calculators::irrigationJointKindLabel(calculators::IrrigationJointKind::elbow90)
            : calculators::irrigationPartTypeName(*type);
    // Unlike the number fields, a label given as null is refused, because it is not a string.
    if (auto it = json.find("label"); it != json.end()) {
        if (!it->is_string()) {
            throw UsageError(where + "label must be a string");
        }
        label = it->get<std::string>();
    }
    const bool pipeLike = *type == IrrigationPartType::pipe || *type == IrrigationPartType::riser;
    const bool fitting = *type == IrrigationPartType::joint || *type == IrrigationPartType::valve;
    // Every field is type-checked, even one the part's type does not use.
    auto diameter = optionalNumber(json, keys.diameter, where, keys.units.diameter, keys.system);
    auto length = optionalNumber(json, keys.length, where, keys.units.length, keys.system);
    auto c = optionalNumber(json, "c", where, Unit::one, keys.system);
    auto k = optionalNumber(json, "k", where, Unit::one, keys.system);
    auto elevation = optionalNumber(json, keys.elevation, where, keys.units.length, keys.system);
    auto outlet = optionalNumber(json, keys.outlet, where, keys.units.flow, keys.system);
    // Filled by position. A field that the type does not use is dropped here even when it was
    // given: an outlet with a length is accepted, but its length is passed on as absent. A riser
    // without k keeps it absent instead of 0, and a missing c becomes 150.
    return IrrigationPart{
        *type,
        label,
        *type != IrrigationPartType::outlet ? inUnit(diameter, keys.units.diameter) : std::nullopt,
        pipeLike ? inUnit(length, keys.units.length) : std::nullopt,
        pipeLike ? c.value_or(150) : 150,
        fitting || *type == IrrigationPartType::riser ? k : std::nullopt,
        pipeLike ? inUnit(elevation, keys.units.length) : std::nullopt,
        Quantity(outlet.value_or(0), keys.units.flow)};
}

// Column widths in code points, so the •, — and ° signs line up.
std::size_t displayWidth(const std::string& text) {
    std::size_t width = 0;
    for (unsigned char c : text) {
        // In UTF-8 the bytes after the first of a character have 10 as their top bits, so leaving
        // those out counts characters. "90° elbow" is 10 bytes long but 9 wide, and padding by
        // size() would shift its row by one column.
        width += (c & 0xC0) != 0x80;
    }
    return width;
}

// Takes two passes, since a column's width is known only after the last row has been measured.
void printTable(const std::vector<std::vector<std::string>>& rows, std::ostream& out) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length; the list of widths grows to the longest one, with new columns
        // starting at 0.
        widths.resize(std::max(widths.size(), row.size()));
        for (std::size_t i = 0; i < row.size(); ++i) {
            widths[i] = std::max(widths[i], displayWidth(row[i]));
        }
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) {
                line += "  ";
            }
            // Text columns left, number columns right, as a worksheet reads.
            const std::string pad(widths[i] - displayWidth(row[i]), ' ');
            // The left-aligned columns are chosen by position, so a change to the column order in
            // Run::worksheetColumns has to be matched here.
            line += (i == 0 || i == 4) ? row[i] + pad : pad + row[i];
        }
        // Padding at the end of a row, such as that of an empty last cell, is cut so that lines
        // carry no trailing spaces.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out << line << "\n";
    }
}

// An absent quantity is written as null, so the member is present in every part's object and a
// reader need not test for the key.
Json optionalValue(const std::optional<Quantity>& q, Unit unit) {
    return q ? Json(q->to(unit).value()) : Json(nullptr);
}

// pressure and flow are written as they came, under US customary names. That holds only because
// verbIrrigationRun refuses --json together with metric units.
Json runJson(double pressure, double flow, const IrrigationRunResult& run) {
    Json object;
    object["pressurePsi"] = pressure;
    object["flowGpm"] = flow;
    Json parts = Json::array();
    for (std::size_t i = 0; i < run.parts.size(); ++i) {
        const auto& row = run.parts[i];
        Json part;
        part["part"] = i + 1;
        part["type"] = calculators::irrigationPartTypeName(row.part.type);
        part["label"] = row.part.label;
        part["insideDiameterIn"] = optionalValue(row.part.insideDiameter, Unit::inch);
        part["lengthFt"] = optionalValue(row.part.length, Unit::foot);
        part["pressureInPsi"] = row.pressureInPsi;
        part["flowInGpm"] = row.flowInGpm;
        part["frictionFactor"] = row.frictionFactor;
        part["frictionFactorUnit"] = row.frictionFactorUnit;
        part["pressureLossPsi"] = row.pressureLossPsi;
        part["pressureOutPsi"] = row.pressureOutPsi;
        part["outletDrawGpm"] = row.outletDrawGpm;
        part["flowOutGpm"] = row.flowOutGpm;
        part["note"] = row.note;
        parts.push_back(std::move(part));
    }
    object["parts"] = std::move(parts);
    object["totalPressureLossPsi"] = run.totalPressureLossPsi;
    object["finalPressurePsi"] = run.finalPressurePsi;
    object["totalOutletDrawGpm"] = run.totalOutletDrawGpm;
    object["remainingFlowGpm"] = run.remainingFlowGpm;
    return object;
}

void printRun(const IrrigationRunResult& run, core::UnitSystem units, std::ostream& out) {
    out << "R–V • Part-by-part worksheet\n";
    std::vector<std::vector<std::string>> rows = {Run::worksheetColumns(units)};
    for (std::size_t i = 0; i < run.parts.size(); ++i) {
        rows.push_back(Run::worksheetCells(run.parts[i], i + 1, units));
    }
    printTable(rows, out);
    // The four texts are taken by position: pressure loss, final pressure, outlet draw, remaining
    // flow. The labels below depend on that order.
    const auto totals = Run::worksheetTotals(run, units);
    out << "\nW • Total pressure loss: " << totals[0] << "\n"
        << "X • Final pressure: " << totals[1] << "\n"
        << "Y • Total outlet draw: " << totals[2] << "\n"
        << "Z • Remaining flow: " << totals[3] << "\n\n";
    for (std::size_t i = 0; i < run.parts.size(); ++i) {
        out << Run::worksheetNoteLine(run.parts[i], i + 1, units) << "\n";
    }
}

}  // namespace

int verbIrrigationRun(const std::vector<std::string>& argsIn, std::ostream& out,
                      std::ostream& err) {
    std::vector<std::string> args = argsIn;
    // The switches are taken out first, wherever they stand, so that what remains in args can be
    // counted as the run file.
    const bool json = FlagReader::takeSwitch(args, "--json");
    const core::UnitSystem units = takeUnits(args);
    if (json && units == core::UnitSystem::metric) {
        throw UsageError("--json gives the run in US customary units; leave out --units metric");
    }
    const RunKeys keys = runKeys(units);
    if (args.empty()) {
        throw UsageError("missing run file (a path, or - for standard input)");
    }
    if (args.size() > 1) {
        throw UsageError("unexpected argument \"" + args[1] + "\"");
    }
    Json document;
    try {
        // The catch below covers JSON errors alone; a failure of another kind while opening or
        // reading the input passes on to the caller.
        Input input(args[0], nullptr);
        document = Json::parse(input.readAll(maxDocumentBytes));
    } catch (const Json::exception& e) {  // parse errors and numbers too large to hold
        throw UsageError(core::jsonErrorText(e));
    }
    if (!document.is_object()) {
        throw UsageError("the run must be a JSON object");
    }
    // Checked before the required fields, so a document with US keys read as metric is told about
    // the unknown key rather than about a missing one.
    rejectUnknownKeys(document, {keys.pressure, keys.flow, "parts"}, "");
    const double pressure = requiredNumber(document, keys.pressure, keys.units.pressure, keys.system);
    const double flow = requiredNumber(document, keys.flow, keys.units.flow, keys.system);
    auto partsIt = document.find("parts");
    if (partsIt == document.end()) {
        throw UsageError("missing parts");
    }
    if (!partsIt->is_array()) {
        throw UsageError("parts must be an array");
    }
    std::vector<IrrigationPart> parts;
    for (std::size_t i = 0; i < partsIt->size(); ++i) {
        parts.push_back(readPart((*partsIt)[i], i, keys));
    }

    try {
        // The calculation finishes before the first write, so when it throws, the error stream
        // gets the message and the output stream holds no half-printed worksheet.
        auto run = Run::calculate(Quantity(pressure, keys.units.pressure),
                                  Quantity(flow, keys.units.flow), parts);
        if (json) {
            out << core::writeJson(runJson(pressure, flow, run)) << "\n";
        } else {
            printRun(run, units, out);
        }
    } catch (const core::ArgumentError& e) {
        err << e.what() << "\n";
        return exitCalculationError;
    }
    return exitOk;
}

}  // namespace plotwright::cli
