#!/bin/bash
# Builds qvn-batch again from a copy of the sources, in other source and build folders but with
# the settings of BUILD, and compares the two programs byte for byte: no build path, date or
# time may end up in the binary.
set -u
build="$1"; repro="$2"; jobs="${3:-2}"
src="$(cd "$(dirname "$0")/../.." && pwd)"
cache="$build/CMakeCache.txt"
[ -f "$cache" ] && [ -x "$build/qvn-batch" ] || { echo "FAIL: $build holds no built qvn-batch"; exit 1; }
setting() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
rm -rf "$repro"; mkdir -p "$repro/src"
tar -C "$src" --exclude='./build*' --exclude="./$(basename "$build")" --exclude=./.git --exclude=./run \
  -cf - . | tar -C "$repro/src" -xf -
args=()
for name in CMAKE_BUILD_TYPE CMAKE_CXX_COMPILER CMAKE_CXX_FLAGS CMAKE_INSTALL_PREFIX \
            QVN_WERROR QVN_SANITIZE QVN_FUZZ; do
  args+=("-D$name=$(setting "$name")")
done
cmake -S "$repro/src" -B "$repro/out" "${args[@]}" -DQVN_TESTS=OFF >"$repro/configure.log" 2>&1 \
  || { cat "$repro/configure.log"; exit 1; }
cmake --build "$repro/out" -j "$jobs" --target qvn-batch >"$repro/build.log" 2>&1 \
  || { cat "$repro/build.log"; exit 1; }
if ! cmp "$build/qvn-batch" "$repro/out/qvn-batch"; then
  echo "FAIL: qvn-batch differs between $build and $repro/out; paths found in it:"
  strings -a "$build/qvn-batch" | grep -F -e "$src" | sort -u | head
  exit 1
fi
echo "ok: qvn-batch is the same from $repro/src"
