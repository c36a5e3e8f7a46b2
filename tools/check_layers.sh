#!/bin/bash
# Fails when an #include "..." in a layered folder reaches its own layer or one above it.
# Usage: check_layers.sh [--strict] [source root [layer file]]
#   --strict   counts the upward includes of exempt folders as failures too
# The layer order is read from tools/layers.txt under the source root unless a file is named.
set -euo pipefail
strict=0
if [ "${1:-}" = "--strict" ]; then
  strict=1
  shift
fi
root="${1:-$(dirname "$0")/..}"
layers="${2:-$root/tools/layers.txt}"
[ -r "$layers" ] || { echo "check_layers: cannot read $layers" >&2; exit 2; }
layers="$(cd "$(dirname "$layers")" && pwd)/$(basename "$layers")"
cd "$root"
# The folders named in the layer file, exemptions aside, are the ones whose files are read.
mapfile -t folders < <(sed -e 's/#.*//' -e '/^[[:space:]]*exempt[[:space:]]/d' "$layers" | tr -s ' \t' '\n' | sed '/^$/d')
existing=()
for f in "${folders[@]}"; do [ -d "$f" ] && existing+=("$f"); done
[ ${#existing[@]} -gt 0 ] || { echo "check_layers: no layered folder under $root" >&2; exit 2; }
grep -rnH --include='*.cpp' --include='*.h' -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' \
    "${existing[@]}" | sort -t: -k1,1 -k2,2n -u |
awk -v strict="$strict" -v layerFile="$layers" '
  # The folder of `path`: the longest layer folder that holds it, or "" when none does.
  function owner(path,    best, i, d) {
    best = ""
    for (i = 1; i <= n; i++) {
      d = names[i]
      if (substr(path, 1, length(d) + 1) == d "/" && length(d) > length(best)) best = d
    }
    return best
  }
  BEGIN {
    while ((getline line < layerFile) > 0) {
      sub(/#.*/, "", line)
      k = split(line, w, /[ \t]+/)
      first = 0
      for (i = 1; i <= k; i++) if (w[i] != "") { first = i; break }
      if (first == 0) continue
      if (w[first] == "exempt") {
        for (i = first + 1; i <= k; i++) if (w[i] != "") exempt[w[i]] = 1
        continue
      }
      level++
      for (i = first; i <= k; i++) if (w[i] != "") { layer[w[i]] = level; names[++n] = w[i] }
    }
  }
  {
    # grep gives path:line:text
    c1 = index($0, ":"); path = substr($0, 1, c1 - 1); rest = substr($0, c1 + 1)
    c2 = index(rest, ":"); lineNo = substr(rest, 1, c2 - 1); text = substr(rest, c2 + 1)
    if (!match(text, /"[^"]+"/)) next
    target = substr(text, RSTART + 1, RLENGTH - 2)
    checked++
    if (index(target, "/") == 0) next  # a header beside the file itself
    from = owner(path); to = owner(target)
    if (to == from) next
    if (to != "" && layer[to] < layer[from]) next
    why = to == "" ? "a folder outside the layers" : (layer[to] == layer[from] ? "a peer layer" : "a layer above")
    if (exempt[from] && !strict) {
      printf "exempt: %s:%s: %s includes %s (%s)\n", path, lineNo, from, target, why
      exempted++
    } else {
      printf "%s:%s: %s includes %s (%s)\n", path, lineNo, from, target, why
      failed++
    }
  }
  END {
    printf "layers: %d includes checked, %d running up the layers, %d of them exempt\n",
           checked, failed + exempted, exempted
    exit failed > 0 ? 1 : 0
  }'
