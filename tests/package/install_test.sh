#!/bin/bash
# The install rules of a build folder, staged in a scratch root with DESTDIR, give a tree in
# which the programs find their files.
set -u
cmake="$1"; build="$2"; prefix="$3"; src="$4"
root="$(mktemp -d)"; trap 'rm -rf "$root"' EXIT
DESTDIR="$root" "$cmake" --install "$build" >"$root.log" 2>&1 || { cat "$root.log"; rm -f "$root.log"; exit 1; }
rm -f "$root.log"
bash "$src/tests/package/installed_tree.sh" "$root" "$prefix" "$src"
