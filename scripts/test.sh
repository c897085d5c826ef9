#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds, and runs every test.
# The secure-store tests need a Secret Service: the whole run happens inside
# a private D-Bus session with an unlocked gnome-keyring.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
./scripts/build.sh build -DVELIRA_WERROR=ON

run_tests() {
  # A throwaway keyring for this run only.
  export XDG_DATA_HOME="$(mktemp -d)"
  export HOME_KEYRING_PASSWORD="velira-tests"
  printf '%s' "$HOME_KEYRING_PASSWORD" | gnome-keyring-daemon --unlock --components=secrets >/dev/null
  ctest --test-dir build --output-on-failure -j2 "$@"
}
export -f run_tests
exec dbus-run-session -- bash -c 'run_tests "$@"' run_tests "$@"
