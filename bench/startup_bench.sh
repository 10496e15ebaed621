#!/usr/bin/env bash
# Start-up of the workbench to its first painted main window, from process
# start, on an X server (Xvfb), with fresh settings each run. Prints the
# hyperfine table and the peak memory at that point.
#   bench/startup_bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-20}"
BIN="$(pwd)/build/src/gui/lexo-workbench"
[ -x "$BIN" ] || { echo "build first: make build" >&2; exit 1; }
DISPLAY_NUM=":$((90 + RANDOM % 9))"
Xvfb "$DISPLAY_NUM" -screen 0 1400x950x24 >/dev/null 2>&1 &
XVFB=$!
TMP="$(mktemp -d)"
trap 'kill $XVFB 2>/dev/null || true; rm -rf "$TMP"' EXIT
sleep 1
export DISPLAY="$DISPLAY_NUM" LEXO_QUIT_AFTER_PAINT=1 XDG_CONFIG_HOME="$TMP/config" XDG_DATA_HOME="$TMP/data"
"$BIN" 2>&1 | grep "peak memory" || true
hyperfine --warmup 3 --runs "$RUNS" --prepare "rm -rf $TMP/config" "$BIN"
