#!/bin/bash
# The command line of qvn-batch: options, standard input, and a script that cannot be read.
set -u
batch="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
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
# --script: a data file and at most a setup file; a file that cannot be loaded prints nothing
# on standard output, its message on standard error, and fails.
for args in "--script" "--script a.dat b.set c" "--script a.dat b.set --json c"; do
  # shellcheck disable=SC2086
  "$batch" $args >/dev/null 2>&1 && fail "qvn-batch $args accepted"
done
work="$(mktemp -d)"
out="$(cd "$work" && "$batch" --script nothere.dat 2>err.txt)"; status=$?
[ $status -eq 1 ] && [ -z "$out" ] || fail "--script of a missing file: status $status, output '$out'"
grep -qF "[518:01] Error: File 'nothere.dat' not found." "$work/err.txt" || fail "--script message: $(cat "$work/err.txt")"
out="$(cd "$work" && "$batch" --json --script nothere.dat 2>err.txt)"
grep -qxF '{"number":518,"formula":1,"text":"Error: File '"'nothere.dat'"' not found."}' "$work/err.txt" \
  || fail "--json --script message: $(cat "$work/err.txt")"
rm -rf "$work"
long="$(printf 'x%.0s' $(seq 1 250))"
out="$(printf '%s\n' "$long" | "$batch" 2>/dev/null)"
typed="$(sed -n '/^ 1: /,/ --> /p' <<<"$out" | sed 's/ --> .*//; s/^ 1: //' | tr -d '\n')"
[ "${#typed}" -eq 200 ] || fail "a long line is cut at 200 characters, got ${#typed}"
echo ok
