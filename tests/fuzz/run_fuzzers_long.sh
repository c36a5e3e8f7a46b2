#!/bin/bash
# Long fuzzing, not part of make test: every built fuzz target for SECONDS each, with WORKERS
# processes side by side, on a corpus kept outside the tree (CORPUS_DIR/NAME) that grows from
# run to run and starts from the seeds in tests/fuzz/corpus. Crashes, leaks, hangs and differing
# replays are kept in BUILD/fuzz-artifacts/NAME; the status is 1 when there is any.
# Usage: run_fuzzers_long.sh BUILD SECONDS WORKERS CORPUS_DIR
set -euo pipefail
build="$(cd "${1:?usage: run_fuzzers_long.sh BUILD SECONDS WORKERS CORPUS_DIR}" && pwd)"
seconds="${2:-3600}"; workers="${3:-4}"; corpora="${4:?a corpus folder outside the tree}"
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
mkdir -p "$corpora"
corpora="$(cd "$corpora" && pwd)"
case "$corpora/" in "$root"/*) echo "run_fuzzers_long: keep the corpus outside the tree ($root)" >&2; exit 2 ;; esac
status=0
for fuzzer in "$build"/tests/*_fuzz; do
  [ -x "$fuzzer" ] || continue
  name="$(basename "$fuzzer")"
  corpus="$corpora/$name"; mkdir -p "$corpus"
  [ -d "$here/corpus/$name" ] && cp -rn "$here/corpus/$name/." "$corpus/"
  dict=()
  [ -f "$here/$name.dict" ] && dict=(-dict="$here/$name.dict")
  artifacts="$build/fuzz-artifacts/$name"; mkdir -p "$artifacts"
  logs="$corpora/$name.logs"; mkdir -p "$logs"
  echo "== $name for ${seconds}s with $workers workers, corpus $corpus"
  # Each worker writes its own log in the logs folder (fuzz-N.log).
  if ! (cd "$logs" && "$fuzzer" "${dict[@]}" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
          -jobs="$workers" -workers="$workers" -artifact_prefix="$artifacts/" -print_final_stats=1 \
          "$corpus" >"$logs/main.log" 2>&1); then
    status=1
  fi
  if ls "$artifacts" | grep -q .; then
    echo "inputs that failed are kept in $artifacts"
    status=1
  fi
  grep -hE '^stat::number_of_executed_units' "$logs"/fuzz-*.log 2>/dev/null |
    awk '{ n += $2 } END { print "executions: " n+0 }'
done
exit $status
