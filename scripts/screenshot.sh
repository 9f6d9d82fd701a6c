#!/usr/bin/env bash
# PNGs of every page at 1280×720 (rail) and 700×900 (bottom bar), under Xvfb with a throw-away
# data folder. Usage: scripts/screenshot.sh [build dir] [output dir]
set -euo pipefail
build=${1:-build}
out=${2:-$build/screenshots}
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
XDG_DATA_HOME="$data" QSG_RENDER_LOOP=basic \
    xvfb-run -a -s '-screen 0 1400x900x24' \
    "$build/bin/plotwright-screenshots" "$build/bin" "$out"
# The keypad (typing, an error, scientific mode) and the saved calculations page (cards, an
# expanded card, the clear confirmation), with a fresh data folder of their own.
rm -rf "${data:?}"/*
XDG_DATA_HOME="$data" QSG_RENDER_LOOP=basic \
    xvfb-run -a -s '-screen 0 1400x900x24' \
    "$build/bin/plotwright-keypad-history-screenshots" "$build/bin" "$out"
# Storage trouble: unavailable, recovered from the backup, and a failed save (the saved
# calculations page and the quit question); the tool prepares each data folder itself.
for state in unavailable recovered save-failed; do
    rm -rf "${data:?}"/*
    XDG_DATA_HOME="$data" QSG_RENDER_LOOP=basic \
        xvfb-run -a -s '-screen 0 1400x900x24' \
        "$build/bin/plotwright-storage-screenshots" "$build/bin" "$out" "$state"
done
# The irrigation run screen (three parts, the worksheet at both ends, the velocity note) and the
# irrigation component database (panel, add/edit dialog in both kinds), with a fresh data folder.
rm -rf "${data:?}"/*
XDG_DATA_HOME="$data" QSG_RENDER_LOOP=basic \
    xvfb-run -a -s '-screen 0 1400x900x24' \
    "$build/bin/plotwright-irrigation-screenshots" "$build/bin" "$out"
# The material estimate screen (each method, packages, the snackbar) and the material database
# (expanded, the edit dialog of a built-in and of a custom material).
rm -rf "${data:?}"/*
XDG_DATA_HOME="$data" QSG_RENDER_LOOP=basic \
    xvfb-run -a -s '-screen 0 1400x900x24' \
    "$build/bin/plotwright-material-screenshots" "$build/bin" "$out"
# Beyond the layouts: a field in the error state, the result card's copy and export buttons, the
# saved calculations searched and filtered, the Undo snackbar, the shortcuts sheet, and the first
# page of the PDF report, rendered with pdftoppm.
rm -rf "${data:?}"/*
XDG_DATA_HOME="$data" QSG_RENDER_LOOP=basic \
    xvfb-run -a -s '-screen 0 1400x900x24' \
    "$build/bin/plotwright-habits-screenshots" "$build/bin" "$out"
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$out/habits-report.pdf" "$out/habits-report-page"
