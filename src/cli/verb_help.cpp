/*
 * Stores the long help of the verbs as string literals and hands back the one whose verb matches.
 * Nothing is computed or formatted: the keys, defaults, units and exit codes in the text are typed
 * by hand, so a change to a verb's parser or output has to be repeated here. A verb without an
 * entry gives an empty view, which the caller has to allow for.
 */
#include <string_view>

#include "cli/cli.h"

namespace plotwright::cli {

// The match is exact and case-sensitive, and the first hit returns. The views point into string
// literals, which last as long as the program, so a caller may keep one without copying it.
std::string_view verbDetails(std::string_view verb) {
    if (verb == "list") {
        // The line break straight after the opening bracket belongs to the literal, so this text,
        // like the others below, begins with a newline.
        return R"txt(
Prints every section, its calculator ids and each form's inputs as key=default unit  Label
(--units metric: the defaults and units a metric form shows).
Example:
  plotwright-calc list
)txt";
    }
    if (verb == "run") {
        // A raw literal keeps backslashes as typed, so the \n in the printf example reaches the
        // terminal as two characters, ready to paste into a shell. Samples with spaces or brackets
        // are quoted because a shell would split or interpret them; 12ft6in and 20+4 can stand
        // bare. As values, 12ft6in is 12.5 ft and (12+8)/2 is 10.
        return R"txt(
Runs one form calculator, named by its id or its key (landscape.rectangle-area). Inputs are
key=value with the keys that plotwright-calc list shows;
an input left out takes its default. --decimals sets the shown digits (0 to 12, default 3).
A value is read as the window reads a field: a number, a number with a unit of the input's kind
(6m, 12ft6in, "12' 6\"", 75mm), a sum (20+4, "(12+8)/2", "12 ft + 6 in"), and a comma only as a
thousands separator (1,250.5).
  plotwright-calc run "Landscape/Rectangle area" length=20 width=9.5 --decimals 2
  plotwright-calc run "Landscape/Rectangle area" length=12ft6in width=3m

--units metric reads every input in the metric unit that plotwright-calc list --units metric
shows (m, mm, m², m³, kg, bar, L/min, kg/m³) and prints the result and steps in metric units.
  plotwright-calc run "Landscape/Rectangle area" length=6 width=2.9 --units metric

--each FILE.csv (or - for standard input) runs it once per CSV row. The header row names input
keys; a key the header leaves out keeps its default (or the key=value given with --each). Prints
a CSV of every input, value, unit, formatted and error, one row per input row (with --json, one
JSON object per row); a row that fails carries its message in "error", is reported on standard
error, and the run goes on to exit 2 at the end. A cell that a spreadsheet would run as a formula
(it starts with =, +, -, @, a tab or a carriage return and is not a plain number) is written with
a leading ' so that it stays text.
  printf 'length,width\n20,9.5\n12,4\n' | plotwright-calc run "Landscape/Rectangle area" --each -
)txt";
    }
    if (verb == "expr") {
        // The txt delimiter is needed here: the example ends in sin(30)", and a bracket followed
        // by a quote would close a raw literal that had no delimiter.
        return R"txt(
Evaluates a keypad expression: numbers (1.5, 2e3), + - * / ^ %, brackets, pi and the functions
sqrt( sin( cos( tan( log( ln( abs( (angles in degrees). Prints the keypad's result text; --json
adds the value and the expression as the keypad shows it.
  plotwright-calc expr "2^3^2 + sqrt(2)*sin(30)"

With - it reads one expression per line of standard input and prints one result per line (one
JSON object per line with --json). A line that fails prints "error: {message}" in its place (an
"error" key with --json), is reported on standard error, and the run goes on to exit 2 at the end.
  printf '12*4.5\n1/0\n' | plotwright-calc expr -
)txt";
    }
    if (verb == "irrigation-run") {
        // These keys have to match runKeys and readPart in verb_irrigation_run.cpp, since
        // rejectUnknownKeys there refuses a key spelt differently. The defaults of 150 for c and 0
        // for the outlet flow are set in readPart, as is the elbow label of a joint.
        return R"txt(
Walks a pressure and flow through a chain of parts, read as JSON from the file (or - for standard
input), and prints the part-by-part worksheet and its totals (--json: the same as JSON).
  pressurePsi   starting pressure, psi (required)
  flowGpm       starting flow, GPM (required)
  parts         the parts in water-flow order (at least one), each an object with
    type          "pipe", "joint", "riser", "valve" or "outlet" (required)
    label         name shown in the worksheet (default: the type; "90° elbow" for a joint)
    diameterIn    inside diameter, inches (pipe, riser, joint, valve)
    lengthFt      length, feet (pipe, riser)
    c             Hazen–Williams C (pipe, riser; default 150)
    k             loss coefficient K (joint, valve; optional for a riser)
    elevationFt   rise along the part, feet, negative for a drop (pipe, riser)
    outletGpm     flow drawn off after the part, GPM (any part; default 0)
A number may also be given as a text read as the window reads a field: "25 mm", "12'6\"", "2 bar",
"50+5".
With --units metric the run is read with the keys pressureBar, flowLpm, diameterMm, lengthM,
elevationM and outletLpm in their place, and the worksheet is printed in bar, L/min, mm and m.
Example:
  plotwright-calc irrigation-run - <<'JSON'
  {"pressurePsi": 60, "flowGpm": 12,
   "parts": [{"type": "pipe", "diameterIn": 1.049, "lengthFt": 100},
             {"type": "joint", "diameterIn": 1.049, "k": 0.9},
             {"type": "outlet", "outletGpm": 4}]}
  JSON
)txt";
    }
    if (verb == "material") {
        // In the metric example the comma in 6,5 is a decimal one, so the bed is 6.5 m by 3 m by
        // 75 mm, or 1.4625 m³, and 60 USD/m³ makes that 87.75 USD.
        return R"txt(
Estimates the cubic yards of a bed from a rectangle, an area and a depth, or a known volume, and
from your own figures its weight, cost and a count of whole packages. --material KEY takes any
figure not given from that material's saved preset in the local data (read only; "gravel", or
"custom:Red lava" for a custom one), and --whole-packages counts packages as the estimate screen
does (by package volume, or by coverage with --use-coverage). Figures are read as the window
reads its fields, so they may carry a unit of their kind or be sums: --rectangle 6m 3m 75mm.
With --units metric, as the window in metric, bare numbers are read in m, mm, m², m³, USD/m³,
kg/m³, litres a package, m² a package and kg a package (a single comma is a decimal comma), and
the card is written in metric; --json then keeps every US customary member and adds
volumeCubicMeters, areaSquareMeters, depthMillimeters, weightKilograms, pricePerCubicMeter and
kilogramsPerCubicMeter, with the package summary in kg.
  plotwright-calc material --rectangle 20 10 3 --price 38 --package-volume 2
  plotwright-calc material --rectangle 6,5 3 75 --price 60 --units metric
  plotwright-calc material --rectangle 20 10 3 --material "custom:Red lava" --whole-packages
)txt";
    }
    if (verb == "history") {
        // By the rule in this text -2.5 stays a number, while a cell such as -2+3 starts with a
        // minus sign, is no plain number and gets the leading '.
        return R"txt(
Prints the saved calculations from the local data, newest first (--csv or --json for scripts). It
only reads the data. The CSV is the same as the program's export; a cell that a spreadsheet would
run as a formula (it starts with =, +, -, @, a tab or a carriage return and is not a plain number,
such as -2.5) gets a leading ' so that it stays text.
  plotwright-calc history --csv
)txt";
    }
    if (verb == "job") {
        // The exit number given here has to agree with exitNoSuchJob, which showJob and exportJob
        // return when findJob comes back empty-handed.
        return R"txt(
Reads the jobs kept in the local data; it never changes them.
  list              every job in the program's order, * before the current one, with its lines
                    and total cost
  show NAME         the job's lines, amounts, notes and totals per material (--json: the job as
                    stored, amounts in US customary units)
  export NAME --csv FILE
                    one CSV row per line: label, calculator, quantity, unit, packages, weight_lb,
                    cost_usd, then the inputs by key (FILE - for standard output). Cells a
                    spreadsheet would run as a formula get a leading ' so that they stay text.
NAME is the job's name (letter case and surrounding spaces aside) or its id. An unknown name
exits 67.
  plotwright-calc job export "Smith backyard" --csv smith.csv
)txt";
    }
    // A default string_view has a null data pointer, so callers should test empty() before
    // treating data() as a C string.
    return {};
}

}  // namespace plotwright::cli
