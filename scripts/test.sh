#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once plainly (each test in a process of
# its own, then all in one process in shuffled order), once under
# AddressSanitizer and UndefinedBehaviorSanitizer, then each fuzz target for a few seconds.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

./scripts/setup.sh
jobs=$(nproc)
fuzz_seconds=${MURK_FUZZ_SECONDS:-4}

echo "== plain build and tests"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest -j"$jobs" --output-on-failure)

echo "== every test in one process, in shuffled order"
# ctest gives each test a process of its own; here a test that leaves state behind fails a later one.
shuffle_seed=${MURK_SHUFFLE_SEED:-$(( (RANDOM << 15 | RANDOM) % 99999 + 1 ))}
echo "shuffle seed $shuffle_seed (MURK_SHUFFLE_SEED=$shuffle_seed repeats this order)"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./build/tests/murk_tests --gtest_shuffle \
  --gtest_random_seed="$shuffle_seed" --gtest_brief=1

echo "== sanitizer build and tests"
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURK_SANITIZE=ON -DMURK_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
# A sanitizer's report ends the process with an exit code of its own, so a test that expects a
# child to fail with 1 cannot take a report for that failure.
sanitizer_exit=86
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:detect_stack_use_after_return=1:exitcode=$sanitizer_exit"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp:print_suppressions=0:exitcode=$sanitizer_exit"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:exitcode=$sanitizer_exit"
asan_log=build-asan/ctest-output.log
set +e
(cd build-asan && ctest -j"$jobs" --output-on-failure) 2>&1 | tee "$asan_log"
status=${PIPESTATUS[0]}
set -e
if [ "$status" -ne 0 ]; then
  echo "sanitizer test run failed"
  exit 1
fi
if grep -E "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:" "$asan_log" >/dev/null; then
  echo "sanitizer report found in the test output"
  exit 1
fi

echo "== fuzz targets (${fuzz_seconds}s each)"
# Headless, as the tests: a message box must not wait for a click.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMURK_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs"
for target in build-fuzz/tests/fuzz/*_fuzz; do
  [ -x "$target" ] || continue
  name=$(basename "$target" _fuzz)
  seeds="$root/tests/fuzz/corpus/$name"
  work=$(mktemp -d)
  echo "-- $name"
  args=("$work")
  [ -d "$seeds" ] && args+=("$seeds")
  # close_fd_mask=3: what the game prints per input goes nowhere; the fuzzer's and the
  # sanitizers' reports still come through.
  if ! (cd "$work" && "$root/$target" "${args[@]}" -max_total_time="$fuzz_seconds" -timeout=10 -rss_limit_mb=2048 \
        -close_fd_mask=3 -print_final_stats=1 >"$work.log" 2>&1); then
    tail -n 60 "$work.log"
    echo "fuzz target $name failed"
    exit 1
  fi
  # A target that closes its own standard error would hide a sanitizer's report as well.
  if ! grep -q "^stat::number_of_executed_units:" "$work.log"; then
    tail -n 20 "$work.log"
    echo "fuzz target $name hides the fuzzer's own output"
    exit 1
  fi
  rm -rf "$work" "$work.log"
done
echo "== all tests passed"
