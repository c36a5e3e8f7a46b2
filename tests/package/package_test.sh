#!/bin/bash
# The Debian package: its control fields, a declared dependency for every shared library the
# programs load, lintian's verdict, and its files unpacked into a scratch root (dpkg -x) where
# they work.
set -u
fail() { echo "FAIL: $*"; exit 1; }
[ $# -eq 1 ] && [ -f "$1" ] || fail "one package file expected, got: $*"
deb="$1"
src="$(cd "$(dirname "$0")/../.." && pwd)"
[ "$(dpkg-deb -f "$deb" Package)" = qvn ] || fail "package name"
[ -n "$(dpkg-deb -f "$deb" Version)" ] || fail "package version"
depends="$(dpkg-deb -f "$deb" Depends)"
# The package names in Depends, one a line, without versions; alternatives count too.
declared="$(sed 's/([^)]*)//g; s/|/,/g' <<<"$depends" | tr ',' '\n' | awk 'NF {print $1}')"
root="$(mktemp -d)"; trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root" || fail "dpkg -x"

# The package that owns a library file; dpkg may know it under /lib or /usr/lib.
owner() {
  local path="$1" real found candidate
  real="$(readlink -f "$path")"
  for candidate in "$path" "$real" "${path#/usr}" "/usr$path" "${real#/usr}" "/usr$real"; do
    found="$(dpkg-query -S "$candidate" 2>/dev/null | head -1 | cut -d: -f1)"
    [ -n "$found" ] && { echo "$found"; return; }
  done
}
# Every library a program or the picture module names itself (its NEEDED entries) must come
# from a declared package; the module is what needs cairo.
module="$(ls "$root"/usr/lib/*/qvn/qvn-pictures.so 2>/dev/null | head -1)"
[ -n "$module" ] || fail "the picture module is not in usr/lib/<triplet>/qvn"
for p in usr/bin/qvn usr/bin/qvn-batch "${module#"$root/"}"; do
  program="$root/$p"
  needed="$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
  [ -n "$needed" ] || fail "$p names no shared library"
  for soname in $needed; do
    # ldd names the dynamic loader by its path alone, without an arrow.
    path="$(ldd "$program" | sed -n "s|^\s*$soname => \(/\S*\) .*|\1|p; s|^\s*\(/\S*/$soname\) (.*|\1|p" | head -1)"
    [ -n "$path" ] || fail "$p: $soname is not found by ldd"
    pkg="$(owner "$path")"
    [ -n "$pkg" ] || fail "no package owns $path, which $p loads"
    grep -Fxq "$pkg" <<<"$declared" \
      || fail "$p loads $soname from $pkg, which Depends does not name: $depends"
  done
done
grep -q '^libcairo2$' <<<"$declared" || fail "Depends does not name libcairo2: $depends"

# Debian's own checks of the package: not one error or warning. An override, if ever needed,
# goes into the package's usr/share/lintian/overrides/qvn with a comment that says why.
lintian_report="$(lintian --fail-on error,warning "$deb" 2>&1)" \
  || fail "lintian finds errors or warnings in $deb: $lintian_report"

bash "$src/tests/package/installed_tree.sh" "$root" /usr "$src"
