#!/usr/bin/env bash
# The fetch engine beside curl, in one run, against the fixture web server
# (bench_fetch_server, on 127.0.0.1 only):
#   1. a 20 MB page fetched by `lexo fetch` and by `curl -s -o /dev/null`
#      (hyperfine, whole processes), with the peak memory of each;
#   2. 200 small pages through the request queue and its pump
#      (bench_fetch_queue: the host's pause at 0 s, the heartbeat at 1 ms):
#      requests per second and peak memory, beside curl fetching the same
#      pages 5 at a time (the queue's default number of connections).
#
#   bench/fetch_bench.sh [BUILD_DIR]      default: build
#
# Needs the targets lexo, bench_fetch_server and bench_fetch_queue (built
# with LEXO_BENCH=ON and the tests on), hyperfine, curl and /usr/bin/time.
# RUNS (default 10) sets the timed runs per command.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
lexo=$build/src/cli/lexo
server=$build/bench/bench_fetch_server
queue=$build/bench/bench_fetch_queue
runs=${RUNS:-10}
for tool in "$lexo" "$server" "$queue" /usr/bin/time; do
  [ -x "$tool" ] || { echo "missing $tool (build lexo, bench_fetch_server, bench_fetch_queue)" >&2; exit 1; }
done
for tool in hyperfine curl; do
  command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

work=$(mktemp -d)
"$server" --big-mb 20 >"$work/port" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 200); do
  [ -s "$work/port" ] && break
  sleep 0.05
done
port=$(head -n 1 "$work/port")
base=http://127.0.0.1:$port
# Fresh settings for lexo; no proxy for the loopback server.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export no_proxy=127.0.0.1 NO_PROXY=127.0.0.1

# Mean seconds of a command, timed by hyperfine.
mean_of() {
  local csv=$work/hf.csv
  hyperfine --style none --warmup 2 --runs "$runs" --output pipe --export-csv "$csv" "$1" >/dev/null 2>"$work/hf.err" ||
    { cat "$work/hf.err" >&2; return 1; }
  awk -F, 'NR == 2 { printf "%.4f", $2 }' "$csv"
}
# Peak resident memory of a command, in MB.
peak_of() {
  /usr/bin/time -f %M -o "$work/mem.txt" sh -c "$1 >/dev/null"
  awk '{ printf "%.1f", $1 / 1024 }' "$work/mem.txt"
}

big=$base/big
curl_bytes=$(curl -s "$big" | wc -c)
lexo_bytes=$("$lexo" fetch "$big" 2>/dev/null | wc -c)
printf '20 MB page: curl received %s bytes, lexo fetch printed %s bytes (its text, trimmed, plus a line feed)\n' \
  "$curl_bytes" "$lexo_bytes"
printf '%s timed runs per command\n\n' "$runs"

ours="'$lexo' fetch '$big' 2>/dev/null"
peer="curl -s -o /dev/null '$big'"
t_ours=$(mean_of "$ours")
t_peer=$(mean_of "$peer")
# stderr as a file rather than a terminal: one line per progress report.
t_quiet=$(mean_of "'$lexo' fetch '$big' 2>'$work/stderr.txt'")
progress_lines=$(wc -l <"$work/stderr.txt")
m_ours=$(peak_of "$ours")
m_peer=$(peak_of "$peer")
printf '| fetch of a 20 MB page | s | peak MB |\n|---|---|---|\n'
printf '| `lexo fetch URL 2>/dev/null` | %s | %s |\n' "$t_ours" "$m_ours"
printf '| `lexo fetch URL 2>file` (%s status lines) | %s | |\n' "$progress_lines" "$t_quiet"
printf '| `curl -s -o /dev/null URL` | %s | %s |\n' "$t_peer" "$m_peer"
awk -v a="$t_ours" -v b="$t_peer" 'BEGIN { printf "\nlexo fetch / curl: %.2fx (goal: within 1.5x)\n\n", a / b }'

n=200
printf '%s small pages (4 KB), one host:\n' "$n"
: >"$work/queue.txt"
for _ in 1 2 3 4 5; do
  "$queue" "$base/page" --requests "$n" --heartbeat-ms 1 | tee -a "$work/queue.txt"
done
# The median of the five runs, in seconds.
t_queue=$(sed -n 's/.* in \([0-9.]*\) s:.*/\1/p' "$work/queue.txt" | sort -n | sed -n 3p)
urls=""
for i in $(seq "$n"); do
  urls="$urls -o /dev/null '$base/page?$i'"
done
t_curl=$(mean_of "curl -s --no-progress-meter --parallel --parallel-max 5 $urls")
m_curl=$(peak_of "curl -s --no-progress-meter --parallel --parallel-max 5 $urls")
awk -v t="$t_curl" -v n="$n" -v m="$m_curl" \
  'BEGIN { printf "curl --parallel --parallel-max 5, same pages: %.3f s: %.1f requests/s; peak memory %s MB\n", t, n / t, m }'
awk -v q="$t_queue" -v c="$t_curl" 'BEGIN { printf "queue (median of 5) / curl: %.2fx (goal: within 1.5x)\n", q / c }'
