#!/usr/bin/env bash
# Peak memory of loading large data folders, against the main file's size: the program's own
# load (bench/storage_memory, the store's load as the program runs it) and `plotwright-calc
# history --json`, each above the same process with an empty data folder.
# Usage: scripts/storage-memory.sh [bench build dir] [build dir]   (after `make bench build`)
set -euo pipefail
bench=${1:-build-bench}
build=${2:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work" <<'PY'
import json, os, sys
work = sys.argv[1]
target = 50 * 1000 * 1000

def entry(i, inputs, width):
    return {"id": f"{1741356309120455 - i}_{i}", "when": "2025-03-07T14:05:09.120455Z",
            "section": "Irrigation", "calculator": "Friction loss (Hazen–Williams)",
            "inputs": [f"Line {n}: " + "x" * width for n in range(inputs)],
            "result": f"{i}.184 psi", "formula": "hf = 10.67 × L × Q¹·⁸⁵²",
            "steps": ["Q = 0.5 GPM", "d = 0.622 in"]}

def write(name, history, presets):
    folder = os.path.join(work, name, "plotwright", "plotwright")
    os.makedirs(folder)
    doc = {"version": 1, "decimals": 3, "themeName": "Green", "hiddenCalculators": [],
           "irrigationPresets": {}, "history": history, "materialPresets": presets}
    with open(os.path.join(folder, "state_v1.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, separators=(",", ":"))

small = entry(0, 2, 8)
count = target // len(json.dumps(small, ensure_ascii=False).encode())
write("small-entries", [entry(i, 2, 8) for i in range(count)], {})
write("large-entries", [entry(i, 1000, 240) for i in range(200)], {})
preset = {"pricePerCubicYard": 45.0, "poundsPerCubicYard": 2800.0, "packageWeight": None,
          "packageVolume": 0.5, "packageCoverage": None, "packagePrice": 4.25}
write("presets-300000", [], {f"custom:Material {i}": preset for i in range(300000)})
def line(i):
    return {"id": f"{1741356309120455 + i}_{i}", "calculator": "landscape.material-estimate",
            "label": f"Mulch bed {i}", "note": "", "created": "2025-03-07T14:05:09.120455Z",
            "updated": "2025-03-07T14:05:09.120455Z",
            "fields": {"shape": "rectangle", "length": str(10 + i % 30), "width": "4.5",
                       "depth": "3", "waste": "10", "material": "mulch", "wholePackages": "true"},
            "parts": [],
            "summary": {"result": "0.458 yd³ · 6 packages", "quantity": 0.458 + i % 7,
                        "unit": "yd³", "material": "Mulch", "packages": 6.0, "weightLb": 550.0,
                        "costUsd": 27.25, "endPressurePsi": None, "warning": "",
                        "inputs": ["Length: 12 ft", "Width: 4.5 ft", "Depth: 3 in", "Waste: 10 %"],
                        "formula": "V = A × d ÷ 27 × (1 + waste)",
                        "steps": ["A = 12 ft × 4.5 ft = 54 ft²", "V = 54 ft² × 0.25 ft = 13.5 ft³",
                                  "13.5 ft³ ÷ 27 = 0.5 yd³", "0.5 yd³ × 1.10 = 0.55 yd³"]}}

def write_jobs(name, jobs, lines):
    folder = os.path.join(work, name, "plotwright", "plotwright")
    os.makedirs(folder)
    doc = {"version": 1, "decimals": 3, "themeName": "Green", "hiddenCalculators": [],
           "irrigationPresets": {}, "history": [], "materialPresets": {},
           "jobs": {"current": "job-1",
                    "list": [{"id": f"job-{j}", "name": f"Job {j}", "client": "", "site": "",
                              "notes": "", "created": "2025-03-07T14:05:09.120455Z",
                              "updated": "2025-03-07T14:05:09.120455Z",
                              "lines": [line(i) for i in range(lines)]} for j in range(jobs)]}}
    with open(os.path.join(folder, "state_v1.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, ensure_ascii=False, separators=(",", ":"))

write_jobs("jobs-1000x100", 1000, 100)
os.makedirs(os.path.join(work, "empty", "plotwright", "plotwright"))
PY

peak_kb() {  # peak RSS of a command, in kB
    python3 -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@"
}

printf '%-16s %9s | %-26s | %-26s\n' case "file MB" "program load: MB (×file), s" "history --json: MB (×file)"
calc_base=$(XDG_DATA_HOME="$work/empty" peak_kb "$build/bin/plotwright-calc" history --json)
for name in small-entries large-entries presets-300000 jobs-1000x100; do
    folder="$work/$name/plotwright/plotwright"
    read -r bytes base peak ms _ _ < <("$bench/bin/storage_memory" "$folder")
    calc=$(XDG_DATA_HOME="$work/$name" peak_kb "$build/bin/plotwright-calc" history --json)
    awk -v n="$name" -v b="$bytes" -v base="$base" -v peak="$peak" -v ms="$ms" -v cb="$calc_base" -v c="$calc" \
        'BEGIN { mb = b / 1e6; l = (peak - base) * 1024 / 1e6; h = (c - cb) * 1024 / 1e6;
                 printf "%-16s %9.1f | %9.1f (%.2f×), %5.2f s | %9.1f (%.2f×)\n", n, mb, l, l / mb, ms / 1000, h, h / mb }'
done
