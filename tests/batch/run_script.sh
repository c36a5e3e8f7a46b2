#!/bin/bash
# Runs one qvn-batch script in a fresh folder and compares stdout and stderr with the expected files.
set -u
batch="$1"; script="$2"
base="${script%.qvn}"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
cd "$work"
"$batch" "$script" >out.txt 2>err.txt
status=$?
[ "$status" -eq 0 ] || { echo "exit status $status"; cat err.txt; exit 1; }
ok=0
cmp -s out.txt "$base.out" || { echo "--- stdout differs"; diff <(cat -A "$base.out") <(cat -A out.txt); ok=1; }
cmp -s err.txt "$base.err" || { echo "--- stderr differs"; diff "$base.err" err.txt; ok=1; }
exit $ok
