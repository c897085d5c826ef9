#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, then runs every gate:
#   1. the normal build (warnings as errors) and the whole CTest suite;
#   2. a second build with AddressSanitizer and UndefinedBehaviorSanitizer
#      (build-asan/) and the whole suite again there;
#   3. a short libFuzzer run over the service's answer decoders (clang).
# The secure-store tests need a Secret Service: both suites run inside a
# private D-Bus session with an unlocked gnome-keyring.
# Arguments go to both CTest runs (e.g. -R test_brand).
set -euo pipefail
cd "$(dirname "$0")/.."
# Where the time went, a line a step, printed at the end.
export VELIRA_STEP_TIMES="$(mktemp)"
timed() {
  local name="$1" began=$SECONDS status=0
  shift
  "$@" || status=$?
  printf '%-44s %5d s%s\n' "$name" $((SECONDS - began)) "$([ $status -eq 0 ] || echo '  (failed)')" \
    >>"$VELIRA_STEP_TIMES"
  return $status
}
export -f timed
started=$SECONDS

timed "packages" ./scripts/setup.sh
timed "build (warnings as errors)" ./scripts/build.sh build -DVELIRA_WERROR=ON
# -O1 keeps the instrumented build and its run quick; -g1 (line tables) is
# enough for the sanitizers' stacks. No benchmarks there: they measure
# nothing useful under instrumentation. Warnings are the first build's job
# (instrumentation makes gcc's flow warnings unreliable).
timed "build with sanitizers" ./scripts/build.sh build-asan -DVELIRA_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g1" -DVELIRA_BUILD_BENCHMARKS=OFF

run_tests() {
  # A throwaway keyring for this run only.
  export XDG_DATA_HOME="$(mktemp -d)"
  export HOME_KEYRING_PASSWORD="velira-tests"
  printf '%s' "$HOME_KEYRING_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  local status=0
  echo "== tests"
  timed "tests" ctest --test-dir build --output-on-failure -j2 "$@" || status=1
  echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  (
    # Every sanitizer finding fails its test. No leak check here: a flow
    # whose answer never comes (a held store in the tests, a late answer
    # dropped without cancelling in the application) keeps its suspended
    # coroutine frame to the end, which LeakSanitizer cannot tell from a
    # leak. The fuzz run below checks leaks in the decoders.
    export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    timed "tests with sanitizers" ctest --test-dir build-asan --output-on-failure -j2 "$@"
  ) || status=1
  return $status
}
export -f run_tests
status=0
dbus-run-session -- bash -c 'run_tests "$@"' run_tests "$@" || status=1

echo "== fuzzing the answer decoders for 30 s"
timed "fuzzing (build and 30 s run)" ./scripts/fuzz.sh 30 || status=1

echo "== where the time went"
cat "$VELIRA_STEP_TIMES"
echo "== test.sh took $((SECONDS - started)) s in all"
rm -f "$VELIRA_STEP_TIMES"
exit $status
