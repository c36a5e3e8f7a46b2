#!/bin/bash
# Runs every built fuzz target for a bounded time; the batch-turn fuzzer gets the full time,
# the others (the file loaders, the body replay against the rewriting loop) half of it each.
# Fails when a fuzzer finds a crash, a leak, a hang or a replay that differs.
set -euo pipefail
build="$(cd "$1" && pwd)"; seconds="${2:-60}"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
status=0
for fuzzer in "$build"/tests/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer")"
  time=$seconds
  [ "$name" = "batch_turn_fuzz" ] || time=$(( seconds / 2 ))
  corpus="$work/$name"; mkdir -p "$corpus"
  [ -d "$here/corpus/$name" ] && cp -r "$here/corpus/$name/." "$corpus/"
  dict=()
  [ -f "$here/$name.dict" ] && dict=(-dict="$here/$name.dict")
  echo "== $name for ${time}s"
  artifacts="$build/fuzz-artifacts/$name"; mkdir -p "$artifacts"
  if ! (cd "$work" && "$fuzzer" "${dict[@]}" -max_total_time="$time" -timeout=20 -rss_limit_mb=2048 \
          -artifact_prefix="$artifacts/" \
          -print_final_stats=1 "$corpus" >"$work/$name.log" 2>&1); then
    tail -60 "$work/$name.log"
    echo "inputs that failed are kept in $artifacts"
    status=1
  else
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$work/$name.log" | tail -2 || true
  fi
done
exit $status
