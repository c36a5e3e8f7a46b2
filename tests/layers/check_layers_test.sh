#!/bin/bash
# The layer check itself, on a small tree whose upward includes are known.
set -u
root="$1"
check="$root/tools/check_layers.sh"
tree="$root/tests/layers/tree"
fail() { echo "FAIL: $*"; exit 1; }
# Fails unless the check's output $2 is exactly the lines that follow, in any order; $1 names the case.
expectExactly() {
  local label="$1" got="$2" line
  shift 2
  for line in "$@"; do
    grep -qxF "$line" <<<"$got" || fail "${label}missing: $line"$'\n'"$got"
  done
  [ "$(wc -l <<<"$got")" -eq $# ] || fail "${label}unexpected lines:"$'\n'"$got"
}

# The project's order, with graph/ on the exemption list to show how exemptions print.
withExempt="${TMPDIR:-/tmp}/qvn_layers_exempt_$$.txt"
{ cat "$root/tools/layers.txt"; echo "exempt graph"; } >"$withExempt"
trap 'rm -f "$withExempt"' EXIT

out="$(bash "$check" "$tree" "$withExempt")"; status=$?
[ $status -eq 1 ] || fail "upward includes must fail the check, status $status"
expectExactly "" "$out" \
  "mathlib/rows.h:3: mathlib includes eval/evaluator.h (a layer above)" \
  "files/datafile.h:3: files includes tests/support/helper.h (a folder outside the layers)" \
  "shell/common/commands.h:3: shell/common includes shell/tui/keys.h (a layer above)" \
  "shell/tui/keys.h:3: shell/tui includes shell/batch/sink.h (a peer layer)" \
  "exempt: graph/plot.h:3: graph includes shell/tui/keys.h (a layer above)" \
  "layers: 15 includes checked, 5 running up the layers, 1 of them exempt"

strict="$(bash "$check" --strict "$tree" "$withExempt")"
grep -qxF "graph/plot.h:3: graph includes shell/tui/keys.h (a layer above)" <<<"$strict" ||
  fail "--strict must count the exempt include as a failure"$'\n'"$strict"

# The order comes from the layer file: with mathlib on top, its include of eval/ is fine and
# the includes of mathlib/ from below fail.
order="${TMPDIR:-/tmp}/qvn_layers_$$.txt"
printf '%s\n' store eval mathlib >"$order"
out="$(bash "$check" "$tree" "$order")"; status=$?
rm -f "$order"
[ $status -eq 1 ] || fail "a reordered layer file must fail the includes of mathlib/, status $status"
expectExactly "reordered, " "$out" \
  "store/tables.h:2: store includes mathlib/rows.h (a layer above)" \
  "eval/evaluator.h:3: eval includes mathlib/rows.h (a layer above)" \
  "layers: 6 includes checked, 2 running up the layers, 0 of them exempt"
echo ok
