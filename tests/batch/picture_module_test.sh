#!/bin/bash
# The drawing libraries are loaded only for a picture: a run without one never maps cairo, and
# a qvn-batch that cannot load the picture module, or whose module cannot load cairo, still
# runs its script and says so with message 567 at the graph command.
# Arguments: the qvn-batch program, its picture module, the folder where installs put the module.
set -u
batch="$1"; module="$2"; installed="$3"
fail() { echo "FAIL: $*"; exit 1; }
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
cd "$work"
picture() { printf '%s\n' 's(x)=sin(x)' graph 1 -7,7 y n y n 's(2)'; }

# The loader's list of the objects it maps, for one run.
mapped() { LD_DEBUG=files "$@" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ;]*\).*/\1/p' | sort -u; }
objects="$(printf '1+1\n' | mapped "$batch")"
grep -q 'libcairo' <<<"$objects" && fail "a run without a picture loads cairo: $objects"
objects="$(picture | mapped "$batch")"
grep -q 'libcairo' <<<"$objects" || fail "a picture did not load cairo: $objects"
rm -f qvn.png qvn.svg qvn.pdf

# A copy of the program with no module beside it (and none installed on this machine).
if [ ! -e "$installed/$(basename "$module")" ]; then
  mkdir alone
  cp "$batch" alone/qvn-batch
  picture | alone/qvn-batch >out.txt 2>err.txt || fail "exit status without the module: $(cat err.txt)"
  grep -qx '\[567:01\] No picture files, cairo not loaded: qvn-pictures.so not found' err.txt \
    || fail "message without the module: $(cat err.txt)"
  grep -q 's(2)' out.txt || fail "the script did not run on: $(cat out.txt)"
  [ ! -e qvn.png ] || fail "a picture without the module"
fi

# The module beside the program, but cairo broken: the loader's reason names the library.
mkdir -p beside broken
cp "$batch" beside/qvn-batch
cp "$module" beside/
: >broken/libcairo.so.2
picture | LD_LIBRARY_PATH="$work/broken" beside/qvn-batch >out.txt 2>err.txt \
  || fail "exit status without cairo: $(cat err.txt)"
grep -q '^\[567:01\] No picture files, cairo not loaded: .*libcairo\.so\.2' err.txt \
  || fail "message without cairo: $(cat err.txt)"
[ ! -e qvn.png ] || fail "a picture without cairo"
# With cairo there, the same copy writes the picture.
picture | beside/qvn-batch >/dev/null 2>err.txt || fail "exit status with the module"
grep -qx '\[017:01\] Graph written to qvn.png, qvn.svg and qvn.pdf.' err.txt || fail "picture beside: $(cat err.txt)"
echo ok
