#!/usr/bin/env bash
# The keyword database on a PostgreSQL server, on a generated "Keyword
# Stats" export of 1,000,000 rows with 12 month columns, in one run:
#   - `lexo kwdb import` into a server database beside psql's \copy of the
#     same rows into a plain table of text columns (the peer);
#   - the view's search 'red|blue' sorted by "Avg Search Volume": time to
#     the count and the first 50 rows, random cell reads, then the keyword of
#     every row in order (a full scroll) and the peak memory of that client.
# The server is started for the run (initdb into a temporary folder, as the
# "postgres" user when run as root), listening only on a Unix socket there.
#
#   bench/kwdb_server_bench.sh [BUILD_DIR]      default: build
#
# Needs the targets lexo, gen_planner_export and bench_kwdb_query, and the
# Debian package postgresql. ROWS (default 1000000) sets the export's rows.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
lexo=$build/src/cli/lexo
gen=$build/bench/gen_planner_export
query=$build/bench/bench_kwdb_query
rows=${ROWS:-1000000}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
for tool in "$lexo" "$gen" "$query" "$bin/initdb" "$bin/pg_ctl" /usr/bin/time; do
  [ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }
done
command -v psql >/dev/null || { echo "missing psql" >&2; exit 1; }

work=$(mktemp -d)
as=()
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$work"
  as=(runuser -u postgres --)
fi
stop() {
  "${as[@]}" "$bin/pg_ctl" -D "$work/data" -m immediate -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap stop EXIT
export XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data-home
(cd "$work" && "${as[@]}" "$bin/initdb" -D "$work/data" -U postgres --auth=trust -E UTF8 --locale=C -N >/dev/null)
(cd "$work" && "${as[@]}" "$bin/pg_ctl" -D "$work/data" -l "$work/server.log" -w \
  -o "-k $work -c listen_addresses= -p 5432" start >/dev/null)
server="host=$work port=5432 user=postgres"
psql "$server dbname=postgres" -qc "CREATE DATABASE kw" -c "CREATE DATABASE peer"
db="$server dbname=kw"

export8=$work/keyword-stats.tsv
"$gen" --rows "$rows" >"$export8"
# The peer reads the data lines only (the preamble and header cut beforehand, untimed).
tail -n +4 "$export8" >"$work/peer.tsv"
fields=$(sed -n 3p "$export8" | awk -F'\t' '{ print NF }')
cols=$(seq 1 "$fields" | sed 's/^/c/; s/$/ text/' | paste -sd, -)

secs() { awk -v s="$1" -v e="$2" 'BEGIN { printf "%.2f", (e - s) / 1e9 }'; }

"$lexo" kwdb create --force "$db" >/dev/null
s=$(date +%s%N)
/usr/bin/time -f %M -o "$work/mem.txt" "$lexo" kwdb import --quiet "$db" "$export8" >/dev/null
e=$(date +%s%N)
t_ours=$(secs "$s" "$e")
m_ours=$(awk '{ printf "%.1f", $1 / 1024 }' "$work/mem.txt")
count=$("$lexo" kwdb count "$db")

psql "$server dbname=peer" -qc "CREATE TABLE plain ($cols)"
s=$(date +%s%N)
psql "$server dbname=peer" -qc "\\copy plain FROM '$work/peer.tsv'"
e=$(date +%s%N)
t_peer=$(secs "$s" "$e")
peer_count=$(psql "$server dbname=peer" -tAc "SELECT count(*) FROM plain")
# The same peer with the keyword indexes the server database keeps (unique
# ignoring case, trigrams), built after the copy.
s=$(date +%s%N)
psql "$server dbname=peer" -qc "CREATE UNIQUE INDEX ON plain (lower(c1 COLLATE \"C\"))" \
  -c "CREATE EXTENSION IF NOT EXISTS pg_trgm" -c "CREATE INDEX ON plain USING gin (lower(c1 COLLATE \"C\") gin_trgm_ops)"
e=$(date +%s%N)
t_peer_indexed=$(awk -v a="$t_peer" -v b="$(secs "$s" "$e")" 'BEGIN { printf "%.2f", a + b }')

# A second file of the same keywords: every row meets its keyword already there.
s=$(date +%s%N)
"$lexo" kwdb import --quiet "$db" "$export8" >/dev/null
e=$(date +%s%N)
t_again=$(secs "$s" "$e")

"$query" "$db" --search 'red|blue' --sort 'Avg Search Volume' --reads 10000 --scroll 1 >"$work/query.txt"
val() { awk -v k="$1" '$1 == k { print $2 }' "$work/query.txt"; }

printf 'input: %s rows, 12 month columns, %s fields a line; server: PostgreSQL %s on a Unix socket\n\n' \
  "$rows" "$fields" "$(basename "$(dirname "$bin")")"
printf '| import | s | rows in the table | goal |\n|---|---|---|---|\n'
printf '| `lexo kwdb import` into the server (staging COPY + one upsert, unique and trigram indexes) | %s (client peak %s MB) | %s | within 2x of the peer |\n' "$t_ours" "$m_ours" "$count"
printf '| peer: `psql -c "\\copy"` of the same rows into a plain table of text columns | %s | %s | |\n' "$t_peer" "$peer_count"
printf '| peer with the same two keyword indexes built after the copy | %s | | |\n' "$t_peer_indexed"
printf '| `lexo kwdb import` of the same file again (every keyword met, none changed) | %s | | |\n' "$t_again"
awk -v a="$t_ours" -v b="$t_peer" -v c="$t_peer_indexed" 'BEGIN { printf "\nlexo / psql \\copy: %.2fx; lexo / psql \\copy with the same indexes: %.2fx\n", a / b, a / c }'
printf '\n| query (%s rows) | figure | goal |\n|---|---|---|\n' "$(val all_rows)"
printf '| open the database (all rows shown) | %s ms | |\n' "$(val open_ms)"
printf "| search 'red|blue' sorted by \"Avg Search Volume\" DESC: count (%s rows) | %s ms | |\n" "$(val shown_rows)" "$(val search_ms)"
printf '| the same, up to the first 50 rows shown (4 columns) | %s ms | under 500 ms |\n' "$(val first50_ms)"
printf '| 10,000 random cell reads | %s µs each | under 1000 µs |\n' "$(val read_us)"
printf '| full scroll: the keyword of all %s rows in order | %s ms | |\n' "$(val scroll_rows)" "$(val scroll_ms)"
printf '| peak memory of the query client (after the full scroll) | %s MB | under 100 MB |\n' "$(awk -v k="$(val peak_kb)" 'BEGIN { printf "%.1f", k / 1024 }')"
