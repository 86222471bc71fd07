#!/usr/bin/env bash
# Runs every scenario of the example host (--all) against a sandbox started
# for the purpose, and checks each scenario's outcome in the host's table.
# Usage: check-all.sh SANDBOX_PROGRAM HOST_PROGRAM DATA_DIR
set -euo pipefail
sandbox=$1 host=$2 data=$3
log=$(mktemp -t host-all-sandbox.XXXXXX)
out=$(mktemp -t host-all-output.XXXXXX)
sandbox_pid=""
cleanup() {
  if [ -n "$sandbox_pid" ]; then kill -TERM "$sandbox_pid" 2>/dev/null || true; wait "$sandbox_pid" 2>/dev/null || true; fi
  rm -f "$log" "$out"
}
trap cleanup EXIT

"$sandbox" --port 0 --data "$data" >"$log" 2>&1 &
sandbox_pid=$!
server=""
for _ in $(seq 1 100); do
  server=$(sed -n 's/^zidedova-sandbox listening on \(http:[^ ]*\)$/\1/p' "$log" | head -n 1)
  [ -n "$server" ] && break
  kill -0 "$sandbox_pid" 2>/dev/null || { echo "the sandbox did not start:"; cat "$log"; exit 1; }
  sleep 0.1
done
[ -n "$server" ] || { echo "the sandbox did not report its address"; exit 1; }

status=0
"$host" --server "$server" --all >"$out" 2>&1 || status=$?
cat "$out"

# Every scenario of --all has a line "name  ok: …" in the closing table.
expected=$("$host" --help | sed -n 's/^  \([a-z-]*\): .*[^)]$/\1/p')
missing=0
for name in $expected; do
  if ! grep -Eq "^$name +ok: " "$out"; then
    echo "scenario $name did not succeed"
    missing=1
  fi
done
# Each scenario's own secrets (typed, handed to the host or in its launch) are
# scanned for by the host itself, which fails the scenario that showed one. As
# a second net: no whole test card number, no secure key, no signature or
# token of an address in the clear (the component's own lines mask them as ***).
if grep -Eq '5123 ?4500 ?0000 ?0008|4111 ?1111 ?1111 ?1111|sandbox-secure-key|(signature|token)=[^*]' "$out"; then
  echo "the host printed a secret"
  missing=1
fi
[ "$status" -eq 0 ] && [ "$missing" -eq 0 ] || { echo "host --all failed (exit $status)"; exit 1; }
echo "host --all: every scenario succeeded"
