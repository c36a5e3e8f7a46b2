#!/bin/bash
# qvn-batch against hostile input: a folder as script, endless lines, a file-size limit.
set -u
batch="$1"
fail() { echo "FAIL: $*"; exit 1; }
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
cd "$work"

# A folder is refused like a missing script.
mkdir folder.qvn
err="$("$batch" folder.qvn 2>&1 >/dev/null)"; status=$?
[ $status -eq 1 ] || fail "folder script exit status $status"
[ "$err" = "qvn-batch: cannot read 'folder.qvn': Is a directory" ] || fail "folder script message: $err"

# Lines far longer than memory allows for are read in a bounded buffer: with 64 MB of address
# space, 100 MB of one line still passes, cut to 200 characters, and the next line runs. A
# sanitizer build cannot start in so little address space; it runs the same input unlimited.
limit="ulimit -v 65536"
(ulimit -v 65536; "$batch" --version) >/dev/null 2>&1 || limit=":"
out="$( ($limit; { head -c 100000000 /dev/zero | tr '\0' 'x'; printf '\n1+2\n'; } | "$batch" 2>err.txt) )"
status=$?
[ $status -eq 0 ] || fail "long line exit status $status: $(cat err.txt)"
grep -q " 2: 1+2 --> 3.00000000000000" <<<"$out" || fail "the line after a long one"
# An endless run of NUL bytes without a line end: the line stays empty and the run ends.
out="$( ($limit; head -c 50000000 /dev/zero | "$batch" 2>err.txt) )"
[ $? -eq 0 ] || fail "NUL input exit status: $(cat err.txt)"

# A save beyond the file-size limit fails with its message; the old file stays, no temporary
# file is left, and quit stays in the program instead of being killed by the signal.
for i in $(seq 1 150); do echo "w$i = $i*3+1"; done > big.qvn
printf 'save sheet.dat\n' >> big.qvn
"$batch" big.qvn >/dev/null 2>&1 || fail "first save"
cp sheet.dat before.dat
out="$( (ulimit -f 16; { cat big.qvn; echo 'w1 = 7*7'; echo 'save sheet.dat'; echo quit; } | "$batch" 2>err.txt) )"
status=$?
[ $status -eq 0 ] || fail "file-size limit exit status $status"
grep -q '^\[512:.*] Not saved: sheet.dat$' err.txt || fail "save message: $(cat err.txt)"
grep -q "^\[595:" err.txt || fail "quit must report that it did not save: $(cat err.txt)"
cmp -s sheet.dat before.dat || fail "the old file changed"
leftover="$(ls | grep -v -x -e folder.qvn -e big.qvn -e sheet.dat -e before.dat -e err.txt -e qvn.set)"
[ -z "$leftover" ] || fail "left behind: $leftover"
# Control bytes never reach the report, where they would act on the reader's terminal or
# printer. In a script line a blank one is a blank and any other an unknown symbol; a data file
# whose texts hold one was not written by the program and is refused as damaged.
printf 'a = 1\nb = a +\t1\nc = a\033[31m\nsave ctl.dat\nget ctl.dat\n' > ctl.qvn
out="$("$batch" ctl.qvn 2>err.txt)"
[ $? -eq 0 ] || fail "control bytes exit status"
if LC_ALL=C grep -q '[[:cntrl:]]' <<<"$(tr -d '\n\f' <<<"$out")"; then fail "a control byte in the report: $(cat -v <<<"$out")"; fi
grep -q "^\[519:" err.txt && fail "the saved sheet was refused: $(cat err.txt)"
grep -q '^ 1: b = a + 1 --> b=2.00000000000000' <<<"$out" || fail "the tab is a blank: $(cat -v <<<"$out")"
grep -q '^\[160:' err.txt || fail "the escape is an unknown symbol: $(cat err.txt)"
# The same file with an escape sequence put into the formula's text in place of "+ 1".
LC_ALL=C sed 's/b = a + 1/b = a\x1b]0;\x07/' ctl.dat > planted.dat
cmp -s ctl.dat planted.dat && fail "the planted file is the same"
out="$(printf 'get planted.dat\n' | "$batch" 2>err.txt)"
grep -qx '\[519:01\] Damaged: planted.dat' err.txt || fail "planted control bytes: $(cat -v err.txt)"
grep -qx '\[519:01\] Not loaded: text line holding a control byte' err.txt || fail "reason: $(cat -v err.txt)"
if LC_ALL=C grep -q '[[:cntrl:]]' <<<"$(tr -d '\n\f' <<<"$out")"; then fail "a control byte in the report: $(cat -v <<<"$out")"; fi
rm -f ctl.qvn ctl.dat planted.dat
echo ok
