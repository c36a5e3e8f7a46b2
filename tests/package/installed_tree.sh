#!/bin/bash
# Checks an installed tree. ROOT is the folder it was unpacked or staged in, PREFIX the prefix
# the programs were configured for, SRC the source folder. Every file is in place, qvn finds
# its help file and demonstration in the tree itself, wherever ROOT is, and the installed
# qvn-batch runs a script to the expected report.
set -u
root="$1"; prefix="$2"; src="$3"
fail() { echo "FAIL: $*"; exit 1; }
bin="$root$prefix/bin"
for p in qvn qvn-batch; do
  [ -x "$bin/$p" ] || fail "$prefix/bin/$p is not installed"
done
[ "$("$bin/qvn" --version)" = "qvn 3.00" ] || fail "installed qvn --version"
[ "$("$bin/qvn-batch" --version)" = "qvn-batch 3.00" ] || fail "installed qvn-batch --version"

# After the working folder the programs look in ../share/qvn beside the program, wherever the
# tree was put, then in the data folder they were built with; the help text names both.
usage="$(cd / && "$bin/qvn" --help)" || fail "installed qvn --help"
help_folders="$(sed -n 's/^  quorvanx\.hlp .*: the working folder, else //p' <<<"$usage")"
demo_folders="$(sed -n 's/^  demo\.scr .*: the working folder, else //p' <<<"$usage")"
beside="$(cd "$root" && pwd -P)$prefix/share/qvn"
expected="$beside, else $prefix/share/qvn"
[ "$help_folders" = "$expected" ] || fail "qvn --help names '$help_folders' for quorvanx.hlp, not '$expected'"
[ "$demo_folders" = "$expected" ] || fail "qvn --help names '$demo_folders' for demo.scr, not '$expected'"
cmp -s "$beside/quorvanx.hlp" "$src/data/quorvanx.hlp" || fail "quorvanx.hlp is not installed in $beside"
cmp -s "$beside/demo.scr" "$src/data/demo.scr" || fail "demo.scr is not installed in $beside"

# The installed qvn on a terminal, from a scratch working folder: F1 shows the help and demo
# starts the tour. Without the tree's own data folder they are missing again, which shows that
# it was that folder they came from (unless this machine has them in the built-in folder).
work="$(mktemp -d)"
screen() { python3 "$src/tests/package/screen_text.py" "$work" "$@" -- "$bin/qvn" 0; }
help_found() { screen '\x1bOP' "QUORVANE PLUS HELP" "QUORVANX.HLP file not found"; }
tour_found() { screen 'demo\r' "A short tour of qvn." "Demonstration file not found"; }
shown="$(help_found)"
[ "$shown" = "QUORVANE PLUS HELP" ] || { rm -rf "$work"; fail "F1 in the installed qvn shows '$shown'"; }
shown="$(tour_found)"
[ "$shown" = "A short tour of qvn." ] || { rm -rf "$work"; fail "demo in the installed qvn shows '$shown'"; }
if [ ! -e "$prefix/share/qvn" ]; then
  mv "$beside" "$beside.aside"
  help_shown="$(help_found)"; tour_shown="$(tour_found)"
  mv "$beside.aside" "$beside"
  [ "$help_shown" = "QUORVANX.HLP file not found" ] \
    || { rm -rf "$work"; fail "F1 without the tree's data folder shows '$help_shown'"; }
  [ "$tour_shown" = "Demonstration file not found" ] \
    || { rm -rf "$work"; fail "demo without the tree's data folder shows '$tour_shown'"; }
fi
rm -rf "$work"

for page in "$src"/docs/man/*.1; do
  name="$(basename "$page")"
  installed="$root$prefix/share/man/man1/$name.gz"
  [ -f "$installed" ] || fail "manual page $prefix/share/man/man1/$name.gz is not installed"
  gzip -dc "$installed" | cmp -s - "$page" || fail "installed $name.gz is not docs/man/$name"
done

# The copyright file and the changelog, where Debian keeps them.
doc="$root$prefix/share/doc/qvn"
cmp -s "$doc/copyright" "$src/packaging/copyright" || fail "$prefix/share/doc/qvn/copyright is not packaging/copyright"
gzip -dc "$doc/changelog.gz" 2>/dev/null | cmp -s - "$src/packaging/changelog" \
  || fail "$prefix/share/doc/qvn/changelog.gz is not packaging/changelog"

# The installed qvn-batch draws a picture with the picture module of its own tree, wherever
# the tree was put.
pictures="$(mktemp -d)"
loaded="$(cd "$pictures" && printf '%s\n' 's(x)=sin(x)' graph 1 -7,7 y n y n \
  | LD_DEBUG=files "$bin/qvn-batch" 2>&1 >/dev/null | sed -n 's/.*file=\([^ ;]*qvn-pictures\.so\).*/\1/p' | head -1)"
written="$(cd "$pictures" && ls qvn.png qvn.svg qvn.pdf 2>/dev/null | wc -l)"
rm -rf "$pictures"
tree="$(cd "$root" && pwd -P)"
[ "$written" = 3 ] || fail "the installed qvn-batch wrote $written of the three picture files"
[ "${loaded#"$tree"}" != "$loaded" ] || fail "the installed qvn-batch loaded the picture module '$loaded', not one in $tree"

# The installed engine at work, from a scratch folder.
result="$(bash "$src/tests/batch/run_script.sh" "$bin/qvn-batch" "$src/tests/batch/worksheet.qvn")" \
  || fail "installed qvn-batch on tests/batch/worksheet.qvn: $result"
echo ok
