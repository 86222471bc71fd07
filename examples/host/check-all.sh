#!/usr/bin/env bash
# Runs every scenario of the example host (--all) three times against one
# sandbox, in English, then with the component in Arabic ("ar-eg"), then in
# English again, and checks each scenario's outcome in the host's table every
# time, and that each run left the sandbox customer's data (saved cards,
# addresses, points and their history, vouchers) as the first run found it. With --tls the
# sandbox serves TLS with a certificate from a CA made here on the spot, which
# the host trusts through --ca-file; a last run without it checks that each
# scenario fails on the untrusted certificate at once. With --locale NAME the
# host runs under that locale (LC_ALL), which it takes as a GUI host does: a
# comma-decimal one (de_DE.UTF-8) must change nothing of what is sent or
# checked. A locale the machine lacks is made with localedef (Debian's
# "locales" sources) in the test's own directory.
# Usage: check-all.sh SANDBOX_PROGRAM HOST_PROGRAM DATA_DIR [--tls] [--locale NAME]
set -euo pipefail
sandbox=$1 host=$2 data=$3
shift 3
tls="" host_locale=""
while [ $# -gt 0 ]; do
  case $1 in
    --tls) tls=--tls ;;
    --locale) host_locale=$2; shift ;;
    *) echo "check-all.sh: unknown argument $1"; exit 2 ;;
  esac
  shift
done
work=$(mktemp -d -t host-all.XXXXXX)
sandbox_pid=""
cleanup() {
  if [ -n "$sandbox_pid" ]; then kill -TERM "$sandbox_pid" 2>/dev/null || true; wait "$sandbox_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

host_env=()
if [ -n "$host_locale" ]; then
  # locale complains on its error output when the machine has no such locale.
  if LC_ALL=$host_locale locale 2>&1 >/dev/null | grep -q .; then
    mkdir -p "$work/locales"
    # localedef warns (status 1) about details of the sources and still writes the locale.
    localedef -i "${host_locale%%.*}" -f "${host_locale#*.}" "$work/locales/$host_locale" >/dev/null 2>&1 || true
    [ -d "$work/locales/$host_locale" ] || { echo "no locale $host_locale, and localedef could not make it"; exit 1; }
    host_env+=("LOCPATH=$work/locales")
    # glibc keeps a copy of LOCPATH's list for each locale it loads from
    # there and never frees it: not the host's leak, nor the component's.
    printf 'leak:argz_add_sep\n' >"$work/lsan.supp"
    host_env+=("LSAN_OPTIONS=${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$work/lsan.supp")
  fi
  host_env+=("LC_ALL=$host_locale")
fi

scheme=http tls_args=() ca_args=() curl_ca=()
if [ "$tls" = --tls ]; then
  # A CA and a certificate it signs for 127.0.0.1, valid for a day.
  openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 \
    -subj "/CN=host-all test CA" -keyout "$work/ca.key" -out "$work/ca.pem" 2>/dev/null
  openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
    -subj "/CN=127.0.0.1" -keyout "$work/server.key" -out "$work/server.csr" 2>/dev/null
  printf 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' >"$work/server.ext"
  openssl x509 -req -days 1 -in "$work/server.csr" -CA "$work/ca.pem" -CAkey "$work/ca.key" -CAcreateserial \
    -extfile "$work/server.ext" -out "$work/server.pem" 2>/dev/null
  scheme=https
  tls_args=(--tls-cert "$work/server.pem" --tls-key "$work/server.key")
  ca_args=(--ca-file "$work/ca.pem")
  curl_ca=(--cacert "$work/ca.pem")
fi

"$sandbox" --port 0 --data "$data" "${tls_args[@]}" >"$work/sandbox.log" 2>&1 &
sandbox_pid=$!
server=""
for _ in $(seq 1 100); do
  server=$(sed -n "s/^zidedova-sandbox listening on \\($scheme:[^ ]*\\)\$/\\1/p" "$work/sandbox.log" | head -n 1)
  [ -n "$server" ] && break
  kill -0 "$sandbox_pid" 2>/dev/null || { echo "the sandbox did not start:"; cat "$work/sandbox.log"; exit 1; }
  sleep 0.1
done
[ -n "$server" ] || { echo "the sandbox did not report its address"; exit 1; }

# The sandbox customer's data as the platform answers for it (its saved
# cards, its addresses and accounts, the first entries of its points and
# vouchers history), each answer as one line of its digest: nothing of it is printed.
merchant=sandbox-merchant profile=sandbox-customer-1 mobile=01001234567
key=$(sed -n 's/^ *"secureKey": *"\([^"]*\)".*$/\1/p' "$data/merchant.json" | head -n 1)
platform_data() {
  local signature api="${server%/}/zidedova-api/api"
  signature=$(printf '%s' "$merchant$profile$key" | sha256sum | cut -d' ' -f1 | tr a-f A-F)
  for address in "$api/cards/cardToken?merchantCode=$merchant&customerProfileId=$profile&signature=$signature" \
    "$api/customers/auth-data" \
    "$api/merchant/promo/customer-points?merchantAccNo=$merchant&mobileNo=$mobile&page=0&size=20" \
    "$api/merchant/promo/customer-vouchers?merchantAccNo=$merchant&mobileNo=$mobile&page=0&size=20"; do
    curl -fsS "${curl_ca[@]}" -H "Authorization: Bearer sandbox-customer-token" "$address" | sha256sum | cut -d' ' -f1
  done
}
found=$(platform_data)

expected=$("$host" --help | sed -n 's/^  \([a-z-]*\): .*$/\1/p')
failed=0
for run in 1 2 3; do
  out="$work/run$run.txt"
  status=0
  # The second run has the component in Arabic: every text from the Arabic table.
  language_args=()
  [ "$run" -eq 2 ] && language_args=(--language ar-eg)
  env "${host_env[@]}" "$host" --server "$server" "${ca_args[@]}" "${language_args[@]}" --all >"$out" 2>&1 || status=$?
  echo "── run $run of --all ${language_args[*]}${host_locale:+ under $host_locale} against $server ──"
  cat "$out"
  # Every scenario of --all has a line "name  ok: …" in the closing table.
  for name in $expected; do
    if ! grep -Eq "^$name +ok: " "$out"; then
      echo "run $run: scenario $name did not succeed"
      failed=1
    fi
  done
  # Each scenario's own secrets (typed, handed to the host or in its launch) are
  # scanned for by the host itself, which fails the scenario that showed one. As
  # a second net: no whole test card number, no secure key, no signature or
  # token of an address in the clear (the component's own lines mask them as ***).
  if grep -Eq '5123 ?4500 ?0000 ?0008|4111 ?1111 ?1111 ?1111|sandbox-secure-key|(signature|token)=[^*]' "$out"; then
    echo "run $run: the host printed a secret"
    failed=1
  fi
  # A key in place of a text: a lower_snake_case or lowerCamelCase word standing
  # alone as a title, label, row text, field name, button or toast of a screen
  # (the lines the host prints for what a person sees).
  keys=$(grep -E '^  [│~+-] ' "$out" |
    grep -oE '(^  [│~+-] +(- )?|\| |: |\[|")([a-z]+(_[a-z0-9]+)+|[a-z]+([A-Z][a-z0-9]*)+)( \||"|\]|$)' || true)
  if [ -n "$keys" ]; then
    echo "run $run: the screens showed keys instead of texts:"
    echo "$keys"
    failed=1
  fi
  # A control a person can touch reads as its name, never as its picture's
  # file or its identifier; no row or heading is shown with nothing in it.
  unnamed=$(grep -E '^  [│~+-] ' "$out" | grep -E '\[(image [^]]*|#[^]]*|button)\]|Section [0-9]+: *$|^  [│~+-] +- *$' || true)
  if [ -n "$unnamed" ]; then
    echo "run $run: the screens showed unnamed controls or empty rows:"
    echo "$unnamed"
    failed=1
  fi
  [ "$status" -eq 0 ] || { echo "run $run: host --all failed (exit $status)"; failed=1; }
  # What the scenarios added they removed, what they spent they gave back.
  left=$(platform_data)
  if [ "$left" != "$found" ]; then
    names=(saved-cards customer-and-addresses points-history vouchers-history)
    mapfile -t before_lines <<<"$found"
    mapfile -t after_lines <<<"$left"
    for i in 0 1 2 3; do
      [ "${before_lines[$i]}" = "${after_lines[$i]}" ] || echo "run $run: the sandbox customer's ${names[$i]} changed"
    done
    failed=1
  fi
done
if [ "$tls" = --tls ]; then
  # Without the CA the host trusts nothing the sandbox says: each scenario
  # fails on the error it hears or reads, one after another, although each
  # toast says what the one before it said; none waits out its bound.
  out="$work/untrusted.txt"
  env "${host_env[@]}" "$host" --server "$server" --timeout 20 --pay card --pay card-saved --pay wallet --pay reference \
    --pay address-book >"$out" 2>&1 || true
  echo "── without --ca-file against $server ──"
  sed -n '/^scenario /,$p' "$out"
  for name in card card-saved wallet reference address-book; do
    if ! grep -Eq "^$name +FAILED: .*(certificate|heard)" "$out" || grep -Eq "^$name +FAILED: timed out" "$out"; then
      echo "without the CA: scenario $name did not fail at once on the untrusted certificate"
      failed=1
    fi
  done
fi
[ "$failed" -eq 0 ] || exit 1
echo "host --all, three times against one $scheme sandbox (in English, in Arabic, in English)${host_locale:+ under $host_locale}:" \
  "every scenario succeeded, the platform's data as found"
