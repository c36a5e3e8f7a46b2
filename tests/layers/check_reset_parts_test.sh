#!/bin/bash
# The reset-part check itself, on small compiled files whose state is known.
set -u
root="$1"
cxx="$2"
check="$root/tools/check_reset_parts.sh"
work="$(mktemp -d "${TMPDIR:-/tmp}/qvn_reset_parts.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
compile() { printf '%s\n' "$2" >"$work/$1.cpp" && "$cxx" -std=c++20 -O1 -c "$work/$1.cpp" -o "$work/$1.cpp.o" ||
  fail "cannot compile $1"; }
declare_reset='struct ProcessStateReset { explicit ProcessStateReset(void (*)()); };'

# A counter and a static local without a reset part; a file that registers one; tables that
# are constant, also after relocation.
compile forgotten 'static int counter = 3; int bump() { static int calls; return ++counter + ++calls; }'
compile registered "$declare_reset"' namespace { int kept; void reset() { kept = 0; }
  const ProcessStateReset r(reset); } int use() { return ++kept; }'
compile constant 'int f(); int (*const table[])() = {f}; const char* const names[] = {"a", "b"};
  int pick(int i) { return table[i]() + names[i][0]; }'
: >"$work/none.txt"
echo "forgotten.cpp.o counter" >"$work/one.txt"
printf 'forgotten.cpp.o counter\nforgotten.cpp.o bump()::calls\n' >"$work/both.txt"
printf 'forgotten.cpp.o counter\nforgotten.cpp.o bump()::calls\ngone.cpp.o old\n' >"$work/stale.txt"

# Status and the lines that must appear, by case.
out="$(bash "$check" "$work/none.txt" "$work"/*.o)"; status=$?
[ $status -eq 1 ] || fail "forgotten state must fail the check, status $status"$'\n'"$out"
grep -q '^forgotten.cpp.o: writable state without a reset part: ' <<<"$out" || fail "forgotten not named"$'\n'"$out"
grep -q 'counter' <<<"$out" && grep -q 'bump()::calls' <<<"$out" || fail "both symbols must be named"$'\n'"$out"
[ "$(grep -c 'without a reset part' <<<"$out")" -eq 1 ] || fail "only forgotten.cpp.o may fail"$'\n'"$out"

out="$(bash "$check" "$work/one.txt" "$work"/*.o)"; status=$?
[ $status -eq 1 ] || fail "a static local left off the allowlist must still fail"
grep -q 'counter' <<<"$out" && fail "an allowed symbol is still reported"$'\n'"$out"

out="$(bash "$check" "$work/both.txt" "$work"/*.o)"; status=$?
[ $status -eq 0 ] || fail "everything covered must pass, status $status"$'\n'"$out"
grep -q '^reset parts: 1 files register one' <<<"$out" || fail "summary"$'\n'"$out"

out="$(bash "$check" "$work/stale.txt" "$work"/*.o)"; status=$?
[ $status -eq 1 ] || fail "an allowlist line that matches nothing must fail"
grep -qxF 'allowlist: gone.cpp.o old matches no writable symbol' <<<"$out" || fail "stale line"$'\n'"$out"
echo "check_reset_parts: all cases pass"
