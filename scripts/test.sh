#!/usr/bin/env bash
# Sets up, builds (warnings as errors) and runs every test, three times over:
#   1. the ordinary build (build/);
#   2. the same suite built with AddressSanitizer, UndefinedBehaviorSanitizer and
#      LeakSanitizer (build-sanitize/);
#   3. each fuzz target for a short time from its kept corpus (build-fuzz/, clang/libFuzzer).
# Display tests run under Xvfb; GLib warnings and criticals end the test that caused them.
# Arguments go to every ctest run (e.g. -R text_). VESPERIN_TEST_PASSES picks passes
# (default "plain sanitize fuzz"); VESPERIN_FUZZ_SECONDS sets each fuzz target's run.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
passes=${VESPERIN_TEST_PASSES:-plain sanitize fuzz}
jobs=$(nproc)
export G_DEBUG=fatal-warnings
# Toolkit settings in memory: tests never write the user's settings store or need a session bus.
export GSETTINGS_BACKEND=memory
# Undefined behaviour and leaks end the program with a stack, so the test fails.
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0

run_suite() {  # build folder, ctest arguments...
  local dir=$1
  shift
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure --timeout 600 "$@")
}

status=0
for pass in $passes; do
  start=$SECONDS
  case $pass in
    plain)
      build=${VESPERIN_BUILD_DIR:-build}
      cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESPERIN_WERROR=ON
      cmake --build "$build" -j"$jobs"
      run_suite "$build" "$@" || status=1
      ;;
    sanitize)
      sanitize_build=${VESPERIN_SANITIZE_BUILD_DIR:-build-sanitize}
      cmake -S . -B "$sanitize_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESPERIN_WERROR=ON -DVESPERIN_SANITIZE=ON
      cmake --build "$sanitize_build" -j"$jobs"
      run_suite "$sanitize_build" "$@" || status=1
      ;;
    fuzz)
      CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVESPERIN_FUZZ=ON \
        -DVESPERIN_FUZZ_SECONDS="${VESPERIN_FUZZ_SECONDS:-20}"
      cmake --build build-fuzz -j"$jobs" --target fuzz_targets
      (cd build-fuzz && ctest --output-on-failure -L fuzz "$@") || status=1
      ;;
    *)
      echo "test: unknown pass $pass" >&2
      exit 2
      ;;
  esac
  echo "test: pass $pass took $((SECONDS - start)) s"
done
exit $status
