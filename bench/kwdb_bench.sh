#!/usr/bin/env bash
# The keyword database on a generated "Keyword Stats" export of 1,000,000 rows
# with 12 month columns, in one run:
#   - `lexo kwdb import` beside the sqlite3 shell importing the same file into
#     a plain table (.mode tabs, .import), each run into a fresh database,
#     timed with hyperfine, peak memory with /usr/bin/time (package "time");
#   - the view's search 'red|blue' sorted by "Avg Search Volume": time to the
#     count and the first 50 rows, then 10,000 random cell reads through
#     GetFieldAt, and the peak memory of that process (bench_kwdb_query).
#
#   bench/kwdb_bench.sh [BUILD_DIR]      default: build
#
# Needs the targets lexo, gen_planner_export and bench_kwdb_query. ROWS
# (default 1000000) sets the export's rows, RUNS (default 3) the timed runs
# per import, KEEP=DIR keeps the generated files in DIR.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
lexo=$build/src/cli/lexo
gen=$build/bench/gen_planner_export
query=$build/bench/bench_kwdb_query
rows=${ROWS:-1000000}
runs=${RUNS:-3}
for tool in "$lexo" "$gen" "$query" /usr/bin/time; do
  [ -x "$tool" ] || { echo "missing $tool (build lexo, gen_planner_export, bench_kwdb_query; apt-get install time)" >&2; exit 1; }
done
for tool in hyperfine sqlite3; do
  command -v $tool >/dev/null || { echo "missing $tool" >&2; exit 1; }
done

if [ -n "${KEEP:-}" ]; then
  work=$KEEP
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
# The command line never touches the user's settings or data folder.
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data

export8=$work/keyword-stats.tsv
export16=$work/keyword-stats-utf16.csv
db=$work/kw.sqlite
peer=$work/peer.sqlite
"$gen" --rows "$rows" >"$export8"
"$gen" --rows "$rows" --utf16 >"$export16"

mb() { awk -v b="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", b / 1048576 }'; }

# Mean wall seconds and mean processor seconds (user + system) of a command,
# each run after the given preparation.
mean_of() {
  local csv=$work/hf.csv
  hyperfine --style none --runs "$runs" --output pipe --prepare "$1" --export-csv "$csv" "$2" >/dev/null 2>"$work/hf.err" ||
    { cat "$work/hf.err" >&2; return 1; }
  awk -F, 'NR == 2 { print $2, $5 + $6 }' "$csv"
}
# Peak resident memory of a command in MB, after the preparation.
peak_of() {
  sh -c "$1"
  /usr/bin/time -f %M -o "$work/mem.txt" sh -c "$2 >/dev/null"
  awk '{ printf "%.1f", $1 / 1024 }' "$work/mem.txt"
}

ours_prep="rm -f '$db' '$db-journal' && '$lexo' kwdb create '$db'"
ours="'$lexo' kwdb import --quiet '$db' '$export8'"
ours16="'$lexo' kwdb import --quiet '$db' '$export16'"
peer_prep="rm -f '$peer' '$peer-journal'"
peer_cmd="sqlite3 -batch -cmd '.mode tabs' '$peer' '.import --skip 2 $export8 plain'"

t_ours=$(mean_of "$ours_prep" "$ours")
t_peer=$(mean_of "$peer_prep" "$peer_cmd")
t_ours16=$(mean_of "$ours_prep" "$ours16")
m_ours16=$(peak_of "$ours_prep" "$ours16")
m_peer=$(peak_of "$peer_prep" "$peer_cmd")
m_ours=$(peak_of "$ours_prep" "$ours")
count=$("$lexo" kwdb count "$db")
peer_count=$(sqlite3 "$peer" 'SELECT count(*) FROM plain')

printf 'input: %s rows, 12 month columns; %s MB as UTF-8, %s MB as UTF-16; %s timed runs per import\n\n' \
  "$rows" "$(mb "$export8")" "$(mb "$export16")" "$runs"
printf '| import | s (cpu s) | peak MB | rows in the table | database MB |\n|---|---|---|---|---|\n'
awk -v a="$t_ours" -v m="$m_ours" -v c="$count" -v s="$(mb "$db")" \
  'BEGIN { split(a, x, " "); printf "| `lexo kwdb import` (UTF-8 file) | %.2f (%.2f) | %s | %s | %s |\n", x[1], x[2], m, c, s }'
awk -v a="$t_peer" -v m="$m_peer" -v c="$peer_count" -v s="$(mb "$peer")" \
  'BEGIN { split(a, x, " "); printf "| `sqlite3` `.mode tabs` `.import` (same file, plain table) | %.2f (%.2f) | %s | %s | %s |\n", x[1], x[2], m, c, s }'
awk -v a="$t_ours16" -v m="$m_ours16" \
  'BEGIN { split(a, x, " "); printf "| `lexo kwdb import` (the same rows as UTF-16) | %.2f (%.2f) | %s | | |\n", x[1], x[2], m }'
awk -v a="$t_ours" -v b="$t_peer" \
  'BEGIN { split(a, x, " "); split(b, y, " "); printf "\nlexo / sqlite3 shell: %.2fx wall, %.2fx cpu (goal: within 3x)\n", x[1] / y[1], x[2] / y[2] }'

# The view's query on the database the last import left.
"$query" "$db" --search 'red|blue' --sort 'Avg Search Volume' --reads 10000 >"$work/query.txt"
val() { awk -v k="$1" '$1 == k { print $2 }' "$work/query.txt"; }
peer_search="sqlite3 '$peer' \"SELECT count(*) FROM plain WHERE Keyword LIKE '%red%' OR Keyword LIKE '%blue%'; SELECT * FROM plain WHERE Keyword LIKE '%red%' OR Keyword LIKE '%blue%' ORDER BY CAST([Avg. monthly searches] AS INTEGER) DESC LIMIT 50\""
t_peer_search=$(mean_of "true" "$peer_search")
printf '\n| query (%s rows) | figure | goal |\n|---|---|---|\n' "$(val all_rows)"
printf '| open the database (all rows shown) | %s ms | |\n' "$(val open_ms)"
printf "| search 'red|blue' sorted by \"Avg Search Volume\" DESC: count (%s rows) | %s ms | |\n" "$(val shown_rows)" "$(val search_ms)"
printf '| the same, up to the first 50 rows shown (4 columns) | %s ms | under 1000 ms |\n' "$(val first50_ms)"
printf '| 10,000 random cell reads through GetFieldAt | %s µs each | under 1000 µs |\n' "$(val read_us)"
printf '| peak memory of the query process | %s MB | |\n' "$(awk -v k="$(val peak_kb)" 'BEGIN { printf "%.1f", k / 1024 }')"
awk -v a="$t_peer_search" \
  'BEGIN { split(a, x, " "); printf "| peer: `sqlite3` shell, count + first 50 rows of the same search on the plain table (whole process) | %.0f ms | |\n", x[1] * 1000 }'
