#!/usr/bin/env bash
# Starts the workbench under Xvfb on a fresh settings folder and writes a PNG
# of each ribbon tab and each task-panel item into the given folder.
#   scripts/screenshot.sh [OUTDIR] [PROJECT.LXWB]
set -euo pipefail
cd "$(dirname "$0")/.."
OUT="${1:-screenshots}"
PROJECT="${2:-}"
BIN=build/src/gui/lexo-workbench
[ -x "$BIN" ] || { echo "build first: make build" >&2; exit 1; }
mkdir -p "$OUT"
OUT="$(cd "$OUT" && pwd)"
HOME_DIR="$(mktemp -d)"
trap 'rm -rf "$HOME_DIR"' EXIT
export XDG_CONFIG_HOME="$HOME_DIR/config" XDG_DATA_HOME="$HOME_DIR/data"
export LEXO_SCREENSHOT_DIR="$OUT"
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---no-sandbox --disable-gpu}"
xvfb-run -a -s "-screen 0 1400x950x24" "$BIN" $PROJECT
ls "$OUT"/*.png
