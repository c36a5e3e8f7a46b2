#!/bin/bash
# Fails when a compiled file keeps writable data at file scope and registers no reset part.
# Usage: check_reset_parts.sh ALLOWLIST ARCHIVE_OR_OBJECT...
# A file with variables in .bss or .data (static locals included; tables that are read-only
# after relocation are not) must construct a ProcessStateReset, so that resetProcessState()
# gives a new sheet the state a new process has. ALLOWLIST holds "file.cpp.o symbol" lines,
# each for state that must outlive a sheet; a line that matches nothing fails too, so the list
# cannot keep names that are gone.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: check_reset_parts.sh ALLOWLIST ARCHIVE..." >&2; exit 2; }
allow="$1"
shift
[ -r "$allow" ] || { echo "check_reset_parts: cannot read $allow" >&2; exit 2; }
for f in "$@"; do [ -r "$f" ] || { echo "check_reset_parts: cannot read $f" >&2; exit 2; }; done

nm -C -f sysv "$@" |
awk -v allowFile="$allow" '
  BEGIN {
    while ((getline line < allowFile) > 0) {
      sub(/#.*/, "", line)
      if (line !~ /[^ \t]/) continue
      split(line, part, /[ \t]+/)
      key = line
      sub(/^[ \t]+/, "", key); sub(/[ \t]+$/, "", key)
      allowed[key] = 1
    }
  }
  # "Symbols from lib.a[file.cpp.o]:" or "Symbols from file.cpp.o:" opens a file.
  /^Symbols from / {
    file = $0
    sub(/^Symbols from /, "", file); sub(/:$/, "", file)
    if (file ~ /\[/) { sub(/^.*\[/, "", file); sub(/\]$/, "", file) }
    sub(/^.*\//, "", file)
    files[file] = 1
    next
  }
  # Name|Value|Class|Type|Size|Line|Section; a demangled name may hold "|" itself.
  /\|/ && file != "" {
    n = split($0, f, "|")
    section = f[n]; gsub(/ /, "", section)
    class = f[n - 4]; gsub(/ /, "", class)
    name = f[1]
    for (i = 2; i <= n - 6; i++) name = name "|" f[i]
    sub(/[ ]+$/, "", name)
    gsub(/\[abi:[a-z0-9]+\]/, "", name)  # compilers differ in the ABI tags they show
    if (class == "U" && name ~ /^ProcessStateReset::ProcessStateReset\(/) registers[file] = 1
    if (class == "T" && name ~ /^ProcessStateReset::ProcessStateReset\(/) registers[file] = 1
    if (section !~ /^\.(bss|data|tbss|tdata)($|\.)/ || section ~ /^\.data\.rel\.ro/) next
    # Compiler bookkeeping, not program state (__unnamed_ are the source locations of the sanitizers).
    if (name ~ /^(guard variable for |DW\.ref\.|std::__ioinit|__gcov|__asan|___asan|__sancov|__unnamed_|\.L)/) next
    if ((file " " name) in allowed) { used[file " " name] = 1; next }
    held[file] = held[file] (held[file] == "" ? "" : ", ") name
  }
  END {
    bad = 0
    for (file in held) {
      if (file in registers) continue
      print file ": writable state without a reset part: " held[file]
      bad = 1
    }
    for (key in allowed) {
      if (key in used) continue
      print "allowlist: " key " matches no writable symbol"
      bad = 1
    }
    covered = 0
    for (file in registers) covered++
    if (!bad) print "reset parts: " covered " files register one; the others hold no writable state beyond the allowlist"
    exit bad
  }
'
