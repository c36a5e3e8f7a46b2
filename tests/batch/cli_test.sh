#!/bin/bash
# The command line of qvn-batch: options, standard input, and a script that cannot be read.
set -u
batch="$1"
fail() { echo "FAIL: $*"; exit 1; }
"$batch" --help | grep -q "Usage: qvn-batch \[--json\] \[FILE\]" || fail "--help"
[ "$("$batch" --version)" = "qvn-batch 3.00" ] || fail "--version"
out="$(printf '1+2\nnosave\n3+4\n' | "$batch" 2>/dev/null)" || fail "stdin run"
grep -q " 1: 1+2 --> 3.00000000000000" <<<"$out" || fail "line read from stdin"
grep -q "3+4" <<<"$out" && fail "lines after nosave must not run"
err="$("$batch" /no/such/script 2>&1 >/dev/null)"; status=$?
[ $status -eq 1 ] || fail "unreadable script exit status $status"
grep -q "qvn-batch: cannot read '/no/such/script'" <<<"$err" || fail "unreadable script message: $err"
"$batch" --bogus >/dev/null 2>&1 && fail "unknown option accepted"
long="$(printf 'x%.0s' $(seq 1 250))"
out="$(printf '%s\n' "$long" | "$batch" 2>/dev/null)"
typed="$(sed -n '/^ 1: /,/ --> /p' <<<"$out" | sed 's/ --> .*//; s/^ 1: //' | tr -d '\n')"
[ "${#typed}" -eq 200 ] || fail "a long line is cut at 200 characters, got ${#typed}"
echo ok
