#!/usr/bin/env bash
# Runs every fuzz target for a short, bounded time from its committed seed
# corpus (fuzz/corpus/<target>/). New inputs go to a scratch folder, never
# into the repository. A crash, a leak, a time-out or running out of memory
# fails the run; the input that did it is kept in fuzz-findings/ to become
# a test.
#   scripts/run-fuzzers.sh BUILD_DIR [SECONDS]
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-fuzz}
seconds=${2:-20}
findings=fuzz-findings
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$findings"
failed=()
for corpus in fuzz/corpus/*/; do
  target=$(basename "$corpus")
  binary="$build/fuzz/$target"
  if [ ! -x "$binary" ]; then
    echo "fuzz: $target was not built" >&2
    failed+=("$target (not built)")
    continue
  fi
  work="$scratch/$target"
  mkdir -p "$work"
  echo "fuzz: $target for ${seconds}s"
  # 1 MB inputs reach the faults of long counts and wide headers; 10 s for
  # one input and 2 GB of memory end a run that would hang or grow.
  if ! "$binary" -max_total_time="$seconds" -max_len=1048576 -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$target-" \
      "$work" "$corpus" >"$scratch/$target.log" 2>&1; then
    tail -n 60 "$scratch/$target.log" >&2
    failed+=("$target")
  else
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$scratch/$target.log" | tail -n 2
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failed: ${failed[*]} (inputs in $findings/)" >&2
  exit 1
fi
echo "fuzz: every target ran ${seconds}s without a finding"
