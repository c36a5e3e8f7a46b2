#!/bin/bash
# Runs clang-tidy with the checks of .clang-tidy on every program source (not the tests), in
# parallel, with the compile commands of a configured build; fails on any warning.
# Usage: run_clang_tidy.sh BUILD_DIR [JOBS]
set -euo pipefail
build="${1:?usage: run_clang_tidy.sh BUILD_DIR [JOBS]}"
jobs="${2:-$(nproc)}"
root="$(cd "$(dirname "$0")/.." && pwd)"
[ -r "$build/compile_commands.json" ] || { echo "run_clang_tidy: no $build/compile_commands.json" >&2; exit 2; }
command -v run-clang-tidy >/dev/null || { echo "run_clang_tidy: run-clang-tidy missing (make deps)" >&2; exit 2; }
log="$(mktemp "${TMPDIR:-/tmp}/qvn_tidy.XXXXXX")"
trap 'rm -f "$log"' EXIT
status=0
# The file pattern is a regular expression on the absolute paths of the compile commands.
run-clang-tidy -p "$build" -j "$jobs" -quiet "^$root/(store|eval|mathlib|files|graph|shell)/" >"$log" 2>&1 ||
  status=$?
# Only the findings and the lines that show them; the counts of suppressed warnings are noise.
sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -vE '^([0-9]+ warnings? (and [0-9]+ errors? )?generated\.|Suppressed [0-9]+ warnings|Use -header-filter|clang-tidy-14 |Enabled checks:|^    [a-z])' || true
files="$(grep -cE "\"file\": \"$root/(store|eval|mathlib|files|graph|shell)/" "$build/compile_commands.json" || true)"
if [ $status -ne 0 ]; then echo "clang-tidy: findings above (status $status)"; exit 1; fi
echo "clang-tidy: no findings in the program sources ($files files)"
