#!/bin/bash
# The graph command of qvn-batch writes the three picture files in the working folder, and
# replaces them whole on the next graph.
set -u
batch="$1"
fail() { echo "FAIL: $*"; exit 1; }
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
cd "$work"
printf '%s\n' 's(x)=sin(x)' graph 1 -7,7 y n y n | "$batch" >/dev/null 2>err.txt || fail "exit status"
grep -qx '\[017:01\] Graph written to qvn.png, qvn.svg and qvn.pdf.' err.txt || fail "message: $(cat err.txt)"
# PNG signature, then the IHDR chunk's width and height: 1280 x 960.
[ "$(od -An -tx1 -N8 qvn.png | tr -d ' \n')" = "89504e470d0a1a0a" ] || fail "qvn.png is no PNG"
[ "$(od -An -tx1 -j16 -N8 qvn.png | tr -d ' \n')" = "00000500000003c0" ] || fail "qvn.png is not 1280 x 960"
head -c 5 qvn.pdf | grep -q '%PDF-' || fail "qvn.pdf is no PDF"
grep -q '<svg' qvn.svg || fail "qvn.svg is no SVG"
# A second graph over another range gives another picture; nothing else is left in the folder.
before="$(cksum <qvn.png)"
printf '%s\n' 's(x)=sin(x)' graph 1 -1,1 y n y n | "$batch" >/dev/null 2>&1 || fail "second run"
[ "$(cksum <qvn.png)" != "$before" ] || fail "qvn.png was not replaced"
[ "$(ls | sort | tr '\n' ' ')" = "err.txt qvn.pdf qvn.png qvn.svg " ] || fail "files left: $(ls)"
echo ok
