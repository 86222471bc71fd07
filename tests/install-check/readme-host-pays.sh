#!/usr/bin/env bash
# The README's host against a sandbox started here, with the sandbox's merchant
# code and secure key in its settings: its person's part pays, and it prints
# that the checkout opened and was paid, and nothing else.
# Usage: readme-host-pays.sh SANDBOX_PROGRAM DATA_DIR README_HOST
set -euo pipefail
sandbox=$1 data=$2 host=$3
work=$(mktemp -d -t readme-host.XXXXXX)
sandbox_pid=""
cleanup() {
  if [ -n "$sandbox_pid" ]; then kill -TERM "$sandbox_pid" 2>/dev/null || true; wait "$sandbox_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

"$sandbox" --port 0 --data "$data" >"$work/sandbox.log" 2>&1 &
sandbox_pid=$!
server=""
for _ in $(seq 1 100); do
  server=$(sed -n 's/^zidedova-sandbox listening on \(http:[^ ]*\)$/\1/p' "$work/sandbox.log" | head -n 1)
  [ -n "$server" ] && break
  kill -0 "$sandbox_pid" 2>/dev/null || { echo "the sandbox did not start:"; cat "$work/sandbox.log"; exit 1; }
  sleep 0.1
done
[ -n "$server" ] || { echo "the sandbox did not report its address"; exit 1; }

status=0
ZIDEDOVA_MERCHANT_CODE=sandbox-merchant ZIDEDOVA_SECURE_KEY=sandbox-secure-key \
  timeout 120 "$host" "$server" >"$work/out" 2>"$work/err" || status=$?
if [ "$status" -ne 0 ] || [ "$(cat "$work/out")" != $'the checkout is open\npaid' ] || [ -s "$work/err" ]; then
  echo "the README's host against the sandbox ended with $status, printing:"
  cat "$work/out"
  echo "and on standard error:"
  cat "$work/err"
  echo "the sandbox's requests:"
  cat "$work/sandbox.log"
  exit 1
fi
# The sandbox was paid: one charge, answered 200.
grep -Eq '^POST [^ ]*/charge[^ ]* 200$' "$work/sandbox.log" || {
  echo "the sandbox took no charge from the README's host:"
  cat "$work/sandbox.log"
  exit 1
}
