#!/bin/bash
# The Debian package: its control fields, a declared dependency for every shared library the
# programs load, and its files unpacked into a scratch root (dpkg -x) where they work.
set -u
fail() { echo "FAIL: $*"; exit 1; }
[ $# -eq 1 ] && [ -f "$1" ] || fail "one package file expected, got: $*"
deb="$1"
src="$(cd "$(dirname "$0")/../.." && pwd)"
[ "$(dpkg-deb -f "$deb" Package)" = qvn ] || fail "package name"
[ -n "$(dpkg-deb -f "$deb" Version)" ] || fail "package version"
depends="$(dpkg-deb -f "$deb" Depends)"
root="$(mktemp -d)"; trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root" || fail "dpkg -x"

# The package that owns a library file; dpkg may know it under /lib or /usr/lib.
owner() {
  local path="$1" real
  real="$(readlink -f "$path")"
  for p in "$path" "$real" "${path#/usr}" "/usr$path" "${real#/usr}" "/usr$real"; do
    dpkg-query -S "$p" 2>/dev/null | head -1 | cut -d: -f1 && return
  done
}
for p in qvn qvn-batch; do
  libs="$(ldd "$root/usr/bin/$p" | sed -n 's/^\s*\(\S*\) => \(\/\S*\) .*/\1 \2/p')"
  [ -n "$libs" ] || fail "ldd found no library of $p"
  while read -r soname path; do
    pkg="$(owner "$path")"
    [ -n "$pkg" ] || fail "no package owns $path, which $p loads"
    grep -Eq "(^|, )$pkg( |,|$)" <<<"$depends" \
      || fail "$p loads $soname from $pkg, which Depends does not name: $depends"
  done <<<"$libs"
done

bash "$src/tests/package/installed_tree.sh" "$root" /usr "$src"
