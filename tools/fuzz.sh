#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer and UndefinedBehaviorSanitizer) in
# build-fuzz and runs each for SECONDS (default 60), from its seeds and regression inputs, then
# prints what each did. Fails when any target found a crash, a leak or a time-out.
#
#   bash tools/fuzz.sh [SECONDS] [TARGET...]     e.g. bash tools/fuzz.sh 600 datagram
#
# FUZZ_MAX_RUNS=N stops a target after N executions if that comes before SECONDS.
#
# New inputs that reach new code go to build-fuzz/corpus/TARGET, findings to
# build-fuzz/findings/TARGET; neither is part of the sources. An input that found a bug goes to
# fuzz/regressions/TARGET once the bug is fixed, where the unit tests replay it.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/packages.sh

seconds=${1:-60}
shift || true
all_targets=(datagram query_answer settings_file search_text request_head response_head)
targets=("${@:-${all_targets[@]}}")

# What the fuzz build needs beyond the usual build: clang and its fuzzer runtime.
bash tools/setup.sh --packages-only
packages=(clang libclang-rt-14-dev ccache)
install_packages "${packages[@]}"

export CCACHE_BASEDIR="$PWD"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache \
  -DVANTOREL_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
cmake --build build-fuzz --target fuzz -j2

# The entries write a file or two each execution: in memory, and gone afterwards.
scratch=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )/vantorel-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR="$scratch" LC_ALL=C.UTF-8 TZ=Asia/Shanghai

failed=0
rows=()
for t in "${targets[@]}"; do
  [ -x "build-fuzz/bin/fuzz_$t" ] || { echo "no fuzz target $t (${all_targets[*]})" >&2; exit 2; }
  corpus=build-fuzz/corpus/$t findings=build-fuzz/findings/$t log=build-fuzz/fuzz-$t.log
  mkdir -p "$corpus" "$findings" "fuzz/regressions/$t"
  before=$(find "$findings" -type f | wc -l)
  echo "== $t: $seconds s"
  status=0
  # An input slower than 10 s counts as a finding (a hang), as does any leak.
  "build-fuzz/bin/fuzz_$t" -max_total_time="$seconds" -runs="${FUZZ_MAX_RUNS:--1}" \
    -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$findings/" \
    "$corpus" "fuzz/corpus/$t" "fuzz/regressions/$t" >"$log" 2>&1 || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  took=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
  coverage=$(grep -o 'cov: [0-9]* ft: [0-9]*' "$log" | tail -1 | awk '{print $2 "/" $4}')
  found=$(($(find "$findings" -type f | wc -l) - before))
  if ((status != 0 || found > 0)); then
    failed=1
    ((found > 0)) || found="exit $status"
    grep -m3 -E 'ERROR:|broken promise|SUMMARY' "$log" | sed "s|^|  $t: |" >&2 || true
  fi
  rows+=("$(printf '%-14s %12s %8s %12s %s' "$t" "${runs:-?}" "${took:-$seconds}" \
    "${coverage:-?}" "$found")")
done

printf '\n%-14s %12s %8s %12s %s\n' target executions seconds "cov/ft" findings
printf '%s\n' "${rows[@]}"
exit "$failed"
