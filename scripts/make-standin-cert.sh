#!/usr/bin/env bash
# Makes a local certificate authority (ca.pem) and a server certificate for
# 127.0.0.1 and localhost signed by it (server.pem, server.key), for the local
# stand-in service. Running it again keeps files that are still good, so a
# demo build that trusts ca.pem keeps working.
set -euo pipefail

if [ "$#" -ne 1 ]; then
  echo "usage: $0 <outdir>" >&2
  exit 64
fi

out="$1"
mkdir -p "$out"
chmod 700 "$out"
cd "$out"
umask 077

# Runs a command quietly, showing its output only when it fails.
quiet() {
  local log
  log="$(mktemp "openssl.log.XXXXXX")"
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    rm -f "$log"
    return 1
  fi
  rm -f "$log"
}

ca_ok() {
  [ -s ca.key ] && [ -s ca.pem ] &&
    openssl x509 -in ca.pem -noout -checkend 604800 >/dev/null 2>&1
}

server_ok() {
  [ -s server.key ] && [ -s server.pem ] &&
    openssl x509 -in server.pem -noout -checkend 86400 >/dev/null 2>&1 &&
    openssl verify -CAfile ca.pem server.pem >/dev/null 2>&1
}

if ! ca_ok; then
  rm -f ca.key ca.pem server.key server.pem
  quiet openssl req -x509 -new -nodes -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 \
    -keyout ca.key -out ca.pem -days 3650 -sha256 \
    -subj "/O=VELIRA Leitor (desenvolvimento)/CN=VELIRA Stand-in Local CA" \
    -addext "basicConstraints=critical,CA:TRUE,pathlen:0" \
    -addext "keyUsage=critical,keyCertSign,cRLSign"
fi

if ! server_ok; then
  rm -f server.key server.pem
  csr="$(mktemp "server.csr.XXXXXX")"
  ext="$(mktemp "server.ext.XXXXXX")"
  trap 'rm -f "$csr" "$ext"' EXIT
  cat >"$ext" <<'EXT'
basicConstraints=critical,CA:FALSE
keyUsage=critical,digitalSignature,keyEncipherment
extendedKeyUsage=serverAuth
subjectAltName=IP:127.0.0.1,DNS:localhost
EXT
  quiet openssl req -new -nodes -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 \
    -keyout server.key -out "$csr" -subj "/O=VELIRA Leitor (desenvolvimento)/CN=127.0.0.1"
  quiet openssl x509 -req -in "$csr" -CA ca.pem -CAkey ca.key -CAcreateserial \
    -out server.pem -days 825 -sha256 -extfile "$ext"
  rm -f ca.srl
fi

# Certificates are public; only the keys stay private.
chmod 644 ca.pem server.pem
chmod 600 ca.key server.key
echo "$(pwd)/ca.pem"
