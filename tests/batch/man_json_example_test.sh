#!/bin/bash
# The jq example of qvn-batch(1), run as the page shows it (with this build's qvn-batch first on
# the PATH), must print what the page says it prints.
set -u
batch="$1"; page="$2"
fail() { echo "FAIL: $*"; exit 1; }
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
# The page as man shows it: the commands between "picked out with" and "prints", the output
# after "prints" up to the next paragraph.
text="$(MANWIDTH=100 man -l "$page" 2>/dev/null | sed 's/^ *//')"
commands="$(sed -n '/picked out with/,/^prints$/p' <<<"$text" | sed '1d;$d')"
expected="$(sed -n '/^prints$/,/^Keeping/p' <<<"$text" | sed '1d;$d' | sed '/^$/d')"
[ -n "$commands" ] && [ -n "$expected" ] || fail "no jq example found in $page"
mkdir "$work/bin" && ln -s "$(cd "$(dirname "$batch")" && pwd)/$(basename "$batch")" "$work/bin/qvn-batch"
actual="$(cd "$work" && PATH="$work/bin:$PATH" bash -e -o pipefail -c "$commands" 2>&1)" \
  || fail "the example fails: $actual"
[ "$actual" = "$expected" ] || fail "the example prints
$actual
and the page says
$expected"
echo ok
