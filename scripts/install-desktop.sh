#!/usr/bin/env bash
# Registers the built workbench with the user's desktop: menu entry, icon and
# the project file type, so a double-click on a .LXWB file opens it.
set -euo pipefail
cd "$(dirname "$0")/.."
BIN="$(pwd)/build/src/gui/lexo-workbench"
DATA="${XDG_DATA_HOME:-$HOME/.local/share}"
[ -x "$BIN" ] || { echo "build the workbench first (make run)" >&2; exit 1; }
mkdir -p "$DATA/applications" "$DATA/mime/packages" "$DATA/icons/hicolor/scalable/apps"
sed "s|^Exec=lexo-workbench|Exec=\"$BIN\"|" packaging/lexo-workbench.desktop > "$DATA/applications/lexo-workbench.desktop"
cp packaging/lexo-workbench-mime.xml "$DATA/mime/packages/lexo-workbench.xml"
cp packaging/lexo-workbench.svg "$DATA/icons/hicolor/scalable/apps/lexo-workbench.svg"
command -v update-mime-database >/dev/null && update-mime-database "$DATA/mime" || true
command -v update-desktop-database >/dev/null && update-desktop-database "$DATA/applications" || true
echo "registered $BIN"
