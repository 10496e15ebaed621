#!/usr/bin/env bash
# List operations of `lexo text` on 1,000,000 generated keyword phrases, each
# timed beside its GNU peer on the same file in the same run (hyperfine, whole
# processes, output through a pipe so that no program sees /dev/null), with the
# peak memory of every command (/usr/bin/time, package "time").
#
#   bench/listops_bench.sh [BUILD_DIR]      default: build
#
# Needs the targets lexo, gen_keyword_list and bench_project_io. RUNS (default 5) sets the timed
# runs per command, KEEP=DIR keeps the generated files in DIR.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
lexo=$build/src/cli/lexo
gen=$build/bench/gen_keyword_list
runs=${RUNS:-5}
for tool in "$lexo" "$gen" "$build/bench/bench_project_io" /usr/bin/time /usr/bin/sqlite3; do
  [ -x "$tool" ] || { echo "missing $tool (build lexo, gen_keyword_list and bench_project_io; apt-get install time sqlite3)" >&2; exit 1; }
done
command -v hyperfine >/dev/null || { echo "missing hyperfine" >&2; exit 1; }

if [ -n "${KEEP:-}" ]; then
  work=$KEEP
  mkdir -p "$work"
else
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
fi
# Peers in the C locale: byte comparisons, their fastest form.
export LC_ALL=C

phrases=$work/phrases.txt
terms=$work/terms.txt
misspell=$work/misspell.txt
recombine=$work/recombine.txt
"$gen" --count 1000000 >"$phrases"
"$gen" --terms 100 >"$terms"
head -n 100000 "$phrases" >"$misspell"
"$gen" --count 20000 --words 5 --duplicates 0 --seed 7 >"$recombine"

size_of() { stat -c %s "$1"; }
lines_of() { wc -l <"$1" | tr -d ' '; }

# Mean wall seconds and mean processor seconds (user + system) of a command,
# timed by hyperfine. The processor time stays meaningful on a busy machine.
mean_of() {
  local csv=$work/hf.csv
  hyperfine --style none --warmup 1 --runs "$runs" --output pipe --export-csv "$csv" "$1" >/dev/null 2>"$work/hf.err" ||
    { cat "$work/hf.err" >&2; return 1; }
  awk -F, 'NR == 2 { print $2, $5 + $6 }' "$csv"
}

# Peak resident memory of a command, in MB (its largest process).
peak_of() {
  /usr/bin/time -f %M -o "$work/mem.txt" sh -c "$1 >/dev/null"
  awk '{ printf "%.1f", $1 / 1024 }' "$work/mem.txt"
}

input_mb() { awk -v b="$(size_of "$1")" 'BEGIN { printf "%.1f", b / 1048576 }'; }

printf 'input: %s lines, %s MB; %s timed runs per command\n\n' "$(lines_of "$phrases")" "$(input_mb "$phrases")" "$runs"
printf '| operation | lexo s (cpu s) | peer | peer s (cpu s) | lexo/peer wall (cpu) | lexo peak MB (x input) | peer peak MB |\n'
printf '|---|---|---|---|---|---|---|\n'

# One row: an operation of lexo beside the peer command on the same input.
pair() {
  local name=$1 input=$2 ours=$3 peer=$4 peer_name=$5
  local t_ours t_peer m_ours m_peer in_mb
  t_ours=$(mean_of "$ours")
  t_peer=$(mean_of "$peer")
  m_ours=$(peak_of "$ours")
  m_peer=$(peak_of "$peer")
  in_mb=$(input_mb "$input")
  awk -v n="$name" -v a="$t_ours" -v p="$peer_name" -v b="$t_peer" -v ma="$m_ours" -v mb="$m_peer" -v i="$in_mb" \
    'BEGIN { split(a, x, " "); split(b, y, " ")
             printf "| %s | %.3f (%.3f) | `%s` | %.3f (%.3f) | %.2fx (%.2fx) | %s (%.1fx) | %s |\n",
                    n, x[1], x[2], p, y[1], y[2], x[1] / y[1], x[2] / y[2], ma, ma / i, mb }'
}

pair "dedupe" "$phrases" \
  "'$lexo' text dedupe --quiet '$phrases'" \
  "sort -f -u '$phrases'" "LC_ALL=C sort -f -u"
pair "sort --by alpha" "$phrases" \
  "'$lexo' text sort --by alpha --quiet '$phrases'" \
  "sort -f '$phrases'" "LC_ALL=C sort -f"
pair "remove-containing --position anywhere, 100 terms" "$phrases" \
  "'$lexo' text remove-containing --position anywhere --term-file '$terms' --quiet '$phrases'" \
  "grep -F -v -f '$terms' '$phrases'" "grep -F -v -f"
pair "remove-containing --position anywhere --term ka" "$phrases" \
  "'$lexo' text remove-containing --position anywhere --term ka --quiet '$phrases'" \
  "grep -v -F ka '$phrases'" "grep -v -F ka"
pair "replace --find ka --with ko" "$phrases" \
  "'$lexo' text replace --find ka --with ko --quiet '$phrases'" \
  "sed 's/ka/ko/g' '$phrases'" "sed s/ka/ko/g"
pair "replace --find shoes --with boots" "$phrases" \
  "'$lexo' text replace --find shoes --with boots --quiet '$phrases'" \
  "sed 's/shoes/boots/g' '$phrases'" "sed s/shoes/boots/g"
pair "select-containing --position anywhere, 100 terms" "$phrases" \
  "'$lexo' text select-containing --position anywhere --term-file '$terms' --quiet '$phrases'" \
  "grep -F -f '$terms' '$phrases'" "grep -F -f"
pair "select-containing (peer ignoring case too)" "$phrases" \
  "'$lexo' text select-containing --position anywhere --term-file '$terms' --quiet '$phrases'" \
  "grep -F -i -f '$terms' '$phrases'" "grep -F -i -f"

# Starting the program, and opening a project of a million entries (made by
# bench_project_io), beside the peers' own start and a copy of the file.
project=$work/big.LXWB
"$build/bench/bench_project_io" --keep "$project" >/dev/null
pair "--version (the start)" "$project" "'$lexo' --version" "sqlite3 --version" "sqlite3 --version"
pair "project info, 1M entries" "$project" "'$lexo' project info '$project'" \
  "cp '$project' '$work/copy.LXWB'" "cp FILE"

printf '\n| operation | input entries | entries produced | s (cpu s) | entries produced per s (per cpu s) | peak MB |\n'
printf '|---|---|---|---|---|---|\n'

# One row: a multiplying operation, as entries produced per second.
rate() {
  local name=$1 input=$2 ours=$3 kept=$4
  local t out produced m
  t=$(mean_of "$ours")
  out=$(sh -c "$ours" | wc -l)
  produced=$((out - kept))
  m=$(peak_of "$ours")
  awk -v n="$name" -v i="$(lines_of "$input")" -v p="$produced" -v t="$t" -v m="$m" \
    'BEGIN { split(t, x, " ")
             printf "| %s | %d | %d | %.3f (%.3f) | %.0f (%.0f) | %s |\n", n, i, p, x[1], x[2], p / x[1], p / x[2], m }'
}

# Misspellings come after the entries, which stay; recombined entries replace theirs.
rate "misspell (all four kinds)" "$misspell" "'$lexo' text misspell --quiet '$misspell'" "$(lines_of "$misspell")"
rate "recombine (five-word entries)" "$recombine" "'$lexo' text recombine --quiet '$recombine'" 0
