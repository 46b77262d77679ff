#!/usr/bin/env bash
# A webhook over the Windows build's TLS (OpenSSL, Windows' root store and a CA file): the
# webhook sender's test program under Wine, against the stand-in robot run here on 127.0.0.1
# with the test certificate.
#   webhook_tls.sh WINE_RUN TEST_PROGRAM STANDIN CERTS_FOLDER
set -euo pipefail
wine_run=$1 test_program=$2 standin=$3 certs=$4
work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT

# The robot runs until its input closes (when this script ends) or 120 s have passed.
coproc ROBOT { python3 "$standin"; }
exec 3>&"${ROBOT[1]}"
read -r port <&"${ROBOT[0]}"

# Wine shows the Linux file system as drive Z:.
ca="Z:$(realpath "$certs/test-ca.pem" | tr / '\\')"
status=0
QUEYU_WEBHOOK_STANDIN_PORT=$port QUEYU_WEBHOOK_TEST_CA=$ca \
    "$wine_run" "$test_program" -o "Z:$(echo "$work/result.txt" | tr / '\\'),txt" || status=$?
# Qt Test's output does not reach the terminal under Wine: it goes to the file.
cat "$work/result.txt" 2>/dev/null || echo "no test output" >&2
# Skipped is not passed: the stand-in must have been reached.
if grep -q '^SKIP' "$work/result.txt" 2>/dev/null; then status=1; fi
exit "$status"
