#!/usr/bin/env bash
# Start-up of the workbench to its first painted main window, beside a bare
# Qt Widgets main window of the same size (bench_bare_window), in one run on
# one X server (Xvfb), from process start, with fresh settings each run. Both
# end at their first paint. Prints the hyperfine table, the ratio of the
# means and the peak memory of each at that point. The same bare window with
# one line of text ("bare window, text") is timed beside them: the part of
# the workbench's start that any window with text pays (the font
# configuration, a font) shows as its distance from the bare window.
#   bench/startup_bench.sh [RUNS] [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS="${1:-20}"
BUILD="$(cd "${2:-build}" && pwd)"
BIN="$BUILD/src/gui/lexo-workbench"
BARE="$BUILD/bench/bench_bare_window"
for tool in "$BIN" "$BARE"; do
  [ -x "$tool" ] || { echo "missing $tool: build lexo-workbench and bench_bare_window" >&2; exit 1; }
done
for t in hyperfine Xvfb xdotool; do command -v $t >/dev/null || { echo "missing $t" >&2; exit 1; }; done
TMP="$(mktemp -d)"
# A display of its own: the server picks a free number and writes it; it
# stays up between runs (no reset when the last program leaves).
Xvfb -displayfd 3 -screen 0 1400x950x24 -nolisten tcp -noreset 3>"$TMP/display" >/dev/null 2>&1 &
XVFB=$!
trap 'kill $XVFB 2>/dev/null || true; rm -rf "$TMP"' EXIT
for _ in $(seq 100); do
  [ -s "$TMP/display" ] && break
  sleep 0.1
done
DISPLAY_NUM=":$(head -n1 "$TMP/display")"
# The store of drawn pictures is kept between runs, as in the user's cache;
# the warm-up runs fill it. The first start of all, with an empty store, is
# measured on its own below.
export DISPLAY="$DISPLAY_NUM" LEXO_QUIT_AFTER_PAINT=1 XDG_CONFIG_HOME="$TMP/config" XDG_DATA_HOME="$TMP/data" \
  XDG_CACHE_HOME="$TMP/cache"

# The peak memory and the CPU time of the window's thread at the first
# paint: the medians of five starts. That time leaves out what other threads
# and programs do meanwhile, so it moves less than the run time on a busy
# machine.
at_paint() {
  for _ in 1 2 3 4 5; do
    rm -rf "$TMP/config"
    [ -z "${CLEAR_CACHE:-}" ] || rm -rf "$TMP/cache"
    "$@" 2>&1 >/dev/null | sed -n "s/^$FIELD: \([0-9]*\) .*$/\1/p"
  done | sort -n | sed -n 3p
}
FIELD="main thread cpu"
CLEAR_CACHE=1
cpu_first=$(at_paint "$BIN")
CLEAR_CACHE=
FIELD="peak memory"
mem_bench=$(at_paint "$BIN")
mem_bare=$(at_paint "$BARE")
FIELD="main thread cpu"
cpu_bench=$(at_paint "$BIN")
cpu_bare=$(at_paint "$BARE")
cpu_text=$(at_paint "$BARE" --text)

hyperfine ${HYPERFINE_OPTS:-} --warmup 3 --runs "$RUNS" --prepare "rm -rf $TMP/config" --export-json "$TMP/times.json" \
  -n workbench "$BIN" -n "bare window" "$BARE" -n "bare window, text" "$BARE --text"
python3 - "$TMP/times.json" "$mem_bench" "$mem_bare" "$cpu_bench" "$cpu_bare" "$cpu_text" "$cpu_first" <<'PY'
import json, sys
r = {x["command"]: x for x in json.load(open(sys.argv[1]))["results"]}
w, b, t = r["workbench"], r["bare window"], r["bare window, text"]
print(f"first paint: workbench {w['mean']*1000:.0f} ms (median {w['median']*1000:.0f}), "
      f"bare window {b['mean']*1000:.0f} ms (median {b['median']*1000:.0f}): "
      f"{w['mean']/b['mean']:.2f}x (medians {w['median']/b['median']:.2f}x)")
print(f"bare window with a line of text {t['mean']*1000:.0f} ms (median {t['median']*1000:.0f}): "
      f"workbench {w['mean']/t['mean']:.2f}x of it (medians {w['median']/t['median']:.2f}x)")
print(f"peak memory at first paint: workbench {int(sys.argv[2])/1024:.0f} MB, "
      f"bare window {int(sys.argv[3])/1024:.0f} MB")
cw, cb, ct, cf = (int(v) / 1000 for v in sys.argv[4:8])
print(f"CPU time of the window's thread to first paint: workbench {cw:.1f} ms, bare window {cb:.1f} ms "
      f"({cw/cb:.2f}x), bare window with text {ct:.1f} ms ({cw/ct:.2f}x)")
print(f"the first start of all (no pictures stored yet): window's thread {cf:.1f} ms")
PY
