#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# and runs each for a bounded time on a copy of its seed corpus. Fails on any crash, broken
# property, timeout, leak or sanitizer report. Run from the repository root.
set -euo pipefail
cd "$(dirname "$0")/../.."
seconds=${KORVAN_FUZZ_SECONDS:-20}
build=build-fuzz

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link -DKORVAN_BUILD_FUZZ=ON -DKORVAN_SANITIZE=ON \
  -DKORVAN_BUILD_TESTS=OFF -DKORVAN_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target korvan_fuzz -j "$(nproc)"
mapfile -t fuzzers < "$build/fuzz/fuzzers.txt"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
artifacts="$build/fuzz/artifacts"
mkdir -p "$artifacts"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:allocator_may_return_null=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# All targets at once, each on its own copy of the corpus so the repository is never written.
pids=()
for fuzzer in "${fuzzers[@]}"; do
  mkdir -p "$work/$fuzzer/corpus" "$work/$fuzzer/artifacts"
  cp -R "fuzz/corpus/$fuzzer/." "$work/$fuzzer/corpus/"
  "$build/fuzz/$fuzzer" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$work/$fuzzer/artifacts/" "$work/$fuzzer/corpus" \
    >"$work/$fuzzer/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!fuzzers[@]}"; do
  fuzzer=${fuzzers[$i]}
  log="$work/$fuzzer/log"
  status=0
  wait "${pids[$i]}" || status=$?
  if ((status != 0)) || grep -qE 'runtime error:|ERROR: (Address|Leak|UndefinedBehavior)Sanitizer' "$log"; then
    failed=1
    echo "$fuzzer: FAILED (exit $status)"
    tail -n 40 "$log"
    for crash in "$work/$fuzzer/artifacts"/*; do
      [[ -e $crash ]] || continue
      cp "$crash" "$artifacts/$fuzzer-$(basename "$crash")"
      echo "  reproducer kept as $artifacts/$fuzzer-$(basename "$crash")"
    done
    continue
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  cov=$(grep -oE 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -n 1)
  echo "$fuzzer: ok, $runs runs in ${seconds}s, $speed exec/s, $cov"
done
exit "$failed"
