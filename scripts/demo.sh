#!/usr/bin/env bash
# Runs the application against the local stand-in service, from a fresh
# Debian 12 machine: installs the packages, builds the stand-in, makes its
# certificate, builds the demo program (build/src/app/velira-leitor-demo: the
# application with the stand-in's site and certificate built in, in the same
# build tree as the tests, so after them only the link is left), starts the
# stand-in and opens the window.
#
# With a display the window stays until you close it. Without one the
# application runs for a short while under Xvfb, a few screens are visited
# with xdotool and saved as PNG files to out/demo-screens/, and the script
# ends by itself.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT="$PWD"

OUT="$ROOT/out/demo"
TLS_DIR="$OUT/tls"
STATE_DIR="$OUT/standin-state"
STANDIN_LOG="$OUT/standin.log"
SCREENS_DIR="$ROOT/out/demo-screens"
STANDIN="$ROOT/build/tools/standin/velira-standin"
APP="$ROOT/build/src/app/velira-leitor-demo"
# The window's own size (VeliraPremiumApp::sizeHint); the headless run's
# screenshots take the window's part of its virtual screen.
WINDOW_W=1180
WINDOW_H=800
# Wider than the window: one picture shows the reader widened to it.
SCREEN_W=1600
JOBS="$(nproc 2>/dev/null || echo 2)"

say() { printf '\n== %s\n' "$*"; }

# Where the time went to the window, a line a step.
STEP_TIMES=""
STARTED=$SECONDS
timed() {
  local name="$1" began=$SECONDS
  shift
  "$@"
  STEP_TIMES+="$(printf '%-36s %5d s' "$name" $((SECONDS - began)))"$'\n'
}
times_to_window() {
  say "Where the time went"
  printf '%s' "$STEP_TIMES"
  printf '%-36s %5d s\n' "to the window, in all" $((SECONDS - STARTED))
}

banner() {
  local admin="build/tools/standin/velira-standin admin --state out/demo/standin-state"
  cat <<EOF

Demo accounts (more in tools/standin/README.md):
  leitora@velira.com.br   velira123    seven released books, orders in every status
  novo@velira.com.br      acesso2024   empty library, no orders

Change the stand-in while the window is open (then press "Atualizar"):
  $admin status
  $admin maintenance on|off
  $admin notice "Manutenção às 22h"
  $admin notice off
  $admin purchases on|off
  $admin grant leitora@velira.com.br 106
  $admin reset
EOF
}

# True when something already listens on 127.0.0.1:$1.
port_taken() {
  (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null
}

STANDIN_PID=""
cleanup() {
  if [ -n "$STANDIN_PID" ] && kill -0 "$STANDIN_PID" 2>/dev/null; then
    kill -TERM "$STANDIN_PID" 2>/dev/null || true
    wait "$STANDIN_PID" 2>/dev/null || true
    echo "Stand-in stopped."
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

banner

say "Installing the Debian packages"
timed "packages" ./scripts/setup.sh

say "Building the stand-in (build/)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
timed "stand-in" cmake --build build --target velira-standin -j"$JOBS"

say "Making the stand-in's certificate (out/demo/tls/)"
mkdir -p "$OUT"
CA_FILE="$(./scripts/make-standin-cert.sh "$TLS_DIR")"

PORT=8443
while port_taken "$PORT"; do
  PORT=$((PORT + 1))
  if [ "$PORT" -gt 8499 ]; then
    echo "No free port between 8443 and 8499 on 127.0.0.1." >&2
    exit 1
  fi
done
SITE="https://127.0.0.1:$PORT"

say "Building the demo program for $SITE (build/src/app/velira-leitor-demo)"
# The same build tree as the tests: after them only the demo's settings are
# compiled and the program linked.
timed "demo program: configure" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELIRA_DEMO_SERVICE_SITE="$SITE" -DVELIRA_DEMO_TRUSTED_CA_FILE="$CA_FILE" >/dev/null
timed "demo program: build and link" cmake --build build --target velira-leitor-demo -j"$JOBS"

say "Starting the stand-in on $SITE (log: out/demo/standin.log)"
"$STANDIN" --port "$PORT" --cert "$TLS_DIR/server.pem" --key "$TLS_DIR/server.key" \
  --state "$STATE_DIR" >"$STANDIN_LOG" 2>&1 &
STANDIN_PID=$!
for _ in $(seq 300); do
  grep -q "^listening on " "$STANDIN_LOG" && break
  if ! kill -0 "$STANDIN_PID" 2>/dev/null; then
    cat "$STANDIN_LOG" >&2
    echo "The stand-in did not start." >&2
    exit 1
  fi
  sleep 0.1
done
if ! grep -q "^listening on " "$STANDIN_LOG"; then
  echo "The stand-in did not answer within 30 seconds." >&2
  exit 1
fi

# One headless visit: runs inside a private D-Bus session (with a throwaway
# keyring, so the session store works and every run starts as a visitor)
# and a virtual X display. Each step is bounded; the window is closed at
# the end.
headless_visit() {
  set -euo pipefail
  export XDG_DATA_HOME
  XDG_DATA_HOME="$(mktemp -d)"
  printf '%s' "velira-demo" | gnome-keyring-daemon --unlock --components=secrets >/dev/null

  "$APP" >"$OUT/app.log" 2>&1 &
  local app=$!
  local window=""
  window="$(timeout 30 xdotool search --sync --onlyvisible --name "VELIRA" | head -n 1)" || true
  if [ -z "$window" ]; then
    echo "The window did not open; see out/demo/app.log." >&2
    kill "$app" 2>/dev/null || true
    return 1
  fi
  xdotool windowmove "$window" 0 0

  # The window's part of the screen; $2 a wider part.
  shot() { scrot --overwrite --autoselect "0,0,${2:-$WINDOW_W},$WINDOW_H" "$SCREENS_DIR/$1.png" && echo "  $1.png"; }
  # The centre of destination $1 of the navigation bar along the bottom.
  destination() {
    xdotool mousemove --window "$window" $(((2 * $1 + 1) * WINDOW_W / 10)) $((WINDOW_H - 34)) click 1
    sleep 1.5
  }

  # The start-up screen lasts only as long as the session store takes to
  # answer; the first picture is taken once the catalog is in.
  sleep 4
  shot 01-inicio
  destination 1 && shot 02-ler-visitante
  destination 2 && shot 03-loja
  destination 3 && shot 04-clube
  destination 4 && shot 05-perfil-visitante

  # "Entrar ou ativar acesso" on the visitor profile, then the form: the
  # e-mail, the access code, and Enter in the code field to log in.
  xdotool mousemove --window "$window" "$GUEST_LOGIN_X" "$GUEST_LOGIN_Y" click 1
  sleep 1.5
  xdotool mousemove --window "$window" "$EMAIL_X" "$EMAIL_Y" click 1
  xdotool type --delay 20 "leitora@velira.com.br"
  xdotool mousemove --window "$window" "$CODE_X" "$CODE_Y" click 1
  xdotool type --delay 20 "velira123"
  shot 06-entrar
  xdotool key Return
  sleep 4
  shot 07-perfil-leitora

  # The reader's home and library with their covers, then the first
  # released book in the protected reader; Escape closes it.
  destination 0 && shot 08-inicio-leitora
  destination 1 && shot 09-ler-leitora
  xdotool mousemove --window "$window" "$READ_NOW_X" "$READ_NOW_Y" click 1
  sleep 5
  shot 10-leitor
  # Page 5 of every stand-in book has a picture: it on the "Noite" paper
  # (Ctrl+Shift+P twice), then the thumbnails beside it (Ctrl+Shift+M);
  # then, the window widened, the pages in pairs (Ctrl+Shift+D); back to
  # one page, the window's size and "Original" before Escape closes the
  # reader.
  xdotool key Right Right Right Right
  xdotool key ctrl+shift+p ctrl+shift+p
  sleep 2
  shot 10b-leitor-noite
  xdotool key ctrl+shift+m
  sleep 2
  shot 10c-leitor-miniaturas
  xdotool key ctrl+shift+m
  xdotool windowsize "$window" "$SCREEN_W" "$WINDOW_H"
  sleep 1
  xdotool key ctrl+shift+d
  sleep 2
  shot 10d-leitor-duas-paginas-noite "$SCREEN_W"
  xdotool key ctrl+shift+d
  xdotool windowsize "$window" "$WINDOW_W" "$WINDOW_H"
  xdotool key ctrl+shift+p
  sleep 1
  xdotool key Escape
  sleep 1

  # The assistant from the top bar's sparkle: one question, Enter, then
  # Escape back to the shell.
  xdotool mousemove --window "$window" "$ASSISTANT_X" "$ASSISTANT_Y" click 1
  sleep 1.5
  xdotool type --delay 20 "qual livro combina comigo?"
  xdotool key Return
  sleep 3
  shot 11-assistente
  xdotool key Escape
  sleep 1

  "$STANDIN" admin --state "$STATE_DIR" maintenance on >/dev/null
  xdotool mousemove --window "$window" "$REFRESH_X" "$REFRESH_Y" click 1
  sleep 3
  shot 12-manutencao
  "$STANDIN" admin --state "$STATE_DIR" maintenance off >/dev/null

  kill -TERM "$app" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
}

if [ -z "${DISPLAY:-}" ]; then
  times_to_window
  say "No display: running under Xvfb, screenshots go to out/demo-screens/"
  rm -rf "$SCREENS_DIR"
  mkdir -p "$SCREENS_DIR"
  # Where the visitor profile's login button, the login screen's two fields,
  # the first library card's "Ler agora" and the top bar's assistant and
  # "Atualizar" stand in a window of the standard size.
  export GUEST_LOGIN_X=590 GUEST_LOGIN_Y=296 EMAIL_X=600 EMAIL_Y=483 CODE_X=570 CODE_Y=561
  export READ_NOW_X=364 READ_NOW_Y=395
  export REFRESH_X=1147 REFRESH_Y=31 ASSISTANT_X=1101 ASSISTANT_Y=31
  export APP STANDIN STATE_DIR OUT SCREENS_DIR WINDOW_W WINDOW_H SCREEN_W
  # xvfb-run is a POSIX shell script, which drops exported bash functions:
  # the visit travels as source text instead.
  timeout 300 dbus-run-session -- \
    xvfb-run --auto-servernum --server-args="-screen 0 ${SCREEN_W}x${WINDOW_H}x24 -nolisten tcp" \
    bash -c "$(declare -f headless_visit); headless_visit"
  echo "Screenshots saved in out/demo-screens/."
else
  banner
  times_to_window
  say "Opening the window; close it to stop the demo"
  "$APP"
fi
