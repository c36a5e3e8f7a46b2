#!/bin/bash
# Checks an installed tree. ROOT is the folder it was unpacked or staged in, PREFIX the prefix
# the programs were configured for, SRC the source folder. Every file is in place, the folder
# qvn names in its help text is the one that holds the help file and the demonstration, and
# the installed qvn-batch runs a script to the expected report.
set -u
root="$1"; prefix="$2"; src="$3"
fail() { echo "FAIL: $*"; exit 1; }
bin="$root$prefix/bin"
for p in qvn qvn-batch; do
  [ -x "$bin/$p" ] || fail "$prefix/bin/$p is not installed"
done
[ "$("$bin/qvn" --version)" = "qvn 3.00" ] || fail "installed qvn --version"
[ "$("$bin/qvn-batch" --version)" = "qvn-batch 3.00" ] || fail "installed qvn-batch --version"

# The programs look in the data folder they were built with; the help text names it.
usage="$(cd / && "$bin/qvn" --help)" || fail "installed qvn --help"
help_folder="$(sed -n 's/^  quorvanx\.hlp .*, else //p' <<<"$usage")"
demo_folder="$(sed -n 's/^  demo\.scr .*, else //p' <<<"$usage")"
[ -n "$help_folder" ] || fail "qvn --help names no folder for quorvanx.hlp: $usage"
[ -n "$demo_folder" ] || fail "qvn --help names no folder for demo.scr: $usage"
case "$help_folder" in "$prefix"/*) ;; *) fail "help folder $help_folder is outside $prefix" ;; esac
cmp -s "$root$help_folder/quorvanx.hlp" "$src/data/quorvanx.hlp" \
  || fail "quorvanx.hlp is not installed in $help_folder, where qvn looks"
cmp -s "$root$demo_folder/demo.scr" "$src/data/demo.scr" \
  || fail "demo.scr is not installed in $demo_folder, where qvn looks"

for page in "$src"/docs/man/*.1; do
  name="$(basename "$page")"
  installed="$root$prefix/share/man/man1/$name.gz"
  [ -f "$installed" ] || fail "manual page $prefix/share/man/man1/$name.gz is not installed"
  gzip -dc "$installed" | cmp -s - "$page" || fail "installed $name.gz is not docs/man/$name"
done

# The installed engine at work, from a scratch folder.
result="$(bash "$src/tests/batch/run_script.sh" "$bin/qvn-batch" "$src/tests/batch/worksheet.qvn")" \
  || fail "installed qvn-batch on tests/batch/worksheet.qvn: $result"
echo ok
