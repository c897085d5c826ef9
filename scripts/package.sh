#!/usr/bin/env bash
# Builds the program with warnings as errors and makes its package in
# out/package/: a Debian package here (cpack -G DEB), an NSIS installer on
# Windows (see README, "Windows build"). Extra arguments go to CMake.
#
# --check then tries the package as a new user gets it (a few minutes, so it
# is not part of test.sh): lintian on the package, appstreamcli on its
# AppStream file, desktop-file-validate on its launcher, and, in a fresh
# Debian 12 root made by debootstrap from Debian's archive, apt installs it,
# the installed program starts under Xvfb and the title of its window is
# read back. Needs root (debootstrap, chroot). The downloads are kept in
# out/package/cache/ for the next run; the root itself is made anew each time.
set -euo pipefail
cd "$(dirname "$0")/.."

CHECK=0
CMAKE_ARGS=()
for arg in "$@"; do
  if [ "$arg" = "--check" ]; then CHECK=1; else CMAKE_ARGS+=("$arg"); fi
done

BUILD_DIR="${BUILD_DIR:-build}"
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELIRA_WERROR=ON ${CMAKE_ARGS[@]+"${CMAKE_ARGS[@]}"}
cmake --build "$BUILD_DIR" -j2 --target velira-leitor
OUT_DIR="$PWD/out/package"
mkdir -p "$OUT_DIR"
rm -f "$OUT_DIR"/*.deb
(cd "$BUILD_DIR" && cpack -B "$OUT_DIR")
ls -l "$OUT_DIR"/*.deb
[ "$CHECK" -eq 1 ] || exit 0

# ---------------------------------------------------------------- --check
DEB="$(ls "$OUT_DIR"/*.deb | head -n 1)"
MIRROR="http://deb.debian.org/debian"
SUITE="bookworm"
TITLE="VELIRA — O livro na palma da sua mão"
CACHE="$OUT_DIR/cache"
failed=0

if [ "$(id -u)" -ne 0 ]; then
  echo "package.sh --check needs root (debootstrap and chroot)" >&2
  exit 1
fi
for tool in lintian appstreamcli desktop-file-validate debootstrap; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/setup.sh" >&2; exit 1; }
done

echo "== lintian $(basename "$DEB")"
lintian_out="$(lintian --tag-display-limit 0 "$DEB" 2>&1 | grep -v 'running with root privileges' || true)"
[ -n "$lintian_out" ] && echo "$lintian_out"
errors=$(grep -c '^E:' <<<"$lintian_out" || true)
warnings=$(grep -c '^W:' <<<"$lintian_out" || true)
if [ "$errors" -eq 0 ] && [ "$warnings" -eq 0 ]; then
  echo "lintian: clean"
else
  echo "lintian: $errors errors, $warnings warnings"
  failed=1
fi

UNPACKED="$(mktemp -d)"
ROOT=""
cleanup() {
  rm -rf "$UNPACKED"
  if [ -n "$ROOT" ] && [ -d "$ROOT" ]; then
    for mount in var/cache/apt/archives dev/pts dev sys proc; do
      mountpoint -q "$ROOT/$mount" && umount -l "$ROOT/$mount"
    done
    rm -rf --one-file-system "$ROOT"
  fi
}
trap cleanup EXIT
dpkg-deb -x "$DEB" "$UNPACKED"

echo "== appstreamcli validate (the site is not asked: --no-net)"
metainfo=("$UNPACKED"/usr/share/metainfo/*.metainfo.xml)
if appstream_out="$(appstreamcli validate --no-net --pedantic "${metainfo[@]}" 2>&1)" \
   && ! grep -qE '^[EWIP]:' <<<"$appstream_out"; then
  echo "appstreamcli: clean"
else
  echo "$appstream_out"
  echo "appstreamcli: not clean"
  failed=1
fi

echo "== desktop-file-validate"
if desktop_out="$(desktop-file-validate "$UNPACKED"/usr/share/applications/*.desktop 2>&1)" \
   && [ -z "$desktop_out" ]; then
  echo "desktop-file-validate: clean"
else
  echo "$desktop_out"
  echo "desktop-file-validate: not clean"
  failed=1
fi

echo "== a fresh Debian 12 root from $MIRROR"
ROOT="$(mktemp -d /var/tmp/velira-check.XXXXXX)"
mkdir -p "$CACHE/debootstrap" "$CACHE/apt"
debootstrap --variant=minbase --cache-dir="$CACHE/debootstrap" "$SUITE" "$ROOT" "$MIRROR" >"$OUT_DIR/debootstrap.log" 2>&1 \
  || { tail -n 20 "$OUT_DIR/debootstrap.log"; echo "debootstrap failed (log: out/package/debootstrap.log)"; exit 1; }
cat >"$ROOT/etc/apt/sources.list" <<EOF
deb $MIRROR $SUITE main
deb $MIRROR $SUITE-updates main
deb http://deb.debian.org/debian-security $SUITE-security main
EOF
mount -t proc proc "$ROOT/proc"
mount -t sysfs sys "$ROOT/sys"
mount --bind /dev "$ROOT/dev"
mount --bind /dev/pts "$ROOT/dev/pts"
mount --bind "$CACHE/apt" "$ROOT/var/cache/apt/archives"
cp "$DEB" "$ROOT/tmp/"
in_root() { chroot "$ROOT" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive "$@"; }

echo "== apt installs $(basename "$DEB") there"
# Xvfb and the X tools only for this check; the fonts are the package's
# recommendation (without them Qt draws no text).
in_root apt-get update -q >"$OUT_DIR/check-apt.log" 2>&1
in_root apt-get install -y -q --no-install-recommends "/tmp/$(basename "$DEB")" \
  xvfb xauth x11-utils fonts-dejavu-core >>"$OUT_DIR/check-apt.log" 2>&1 \
  || { tail -n 30 "$OUT_DIR/check-apt.log"; echo "apt-get install failed (log: out/package/check-apt.log)"; exit 1; }
in_root dpkg-query -W velira-leitor

echo "== the installed program under Xvfb"
cat >"$ROOT/tmp/start.sh" <<'EOF'
#!/bin/sh
# Starts the program and prints the title of its first window, waiting at
# most 30 seconds for it.
velira-leitor >/tmp/velira-leitor.log 2>&1 &
pid=$!
tries=0
while [ $tries -lt 60 ]; do
  # The program's windows carry its instance name in WM_CLASS.
  for id in $(xwininfo -root -tree 2>/dev/null | awk '/\("velira-leitor" / { print $1 }'); do
    if xwininfo -id "$id" | grep -q 'Map State: IsViewable'; then
      xprop -id "$id" _NET_WM_NAME | sed -n 's/^_NET_WM_NAME(UTF8_STRING) = "\(.*\)"$/window: \1/p'
      kill $pid
      exit 0
    fi
  done
  kill -0 $pid 2>/dev/null || { echo "window: none, the program ended"; cat /tmp/velira-leitor.log; exit 1; }
  tries=$((tries + 1))
  sleep 0.5
done
echo "window: none after 30 s"
cat /tmp/velira-leitor.log
kill $pid
exit 1
EOF
chmod +x "$ROOT/tmp/start.sh"
window="$(in_root xvfb-run -a -s "-screen 0 1366x768x24" /tmp/start.sh || true)"
echo "$window"
[ "$window" = "window: $TITLE" ] || failed=1

if [ "$failed" -eq 0 ]; then echo "package check: passed"; else echo "package check: FAILED"; fi
exit "$failed"
