#!/bin/bash
# Runs every built fuzz target for a bounded time and fails when any of them finds a fault.
# Usage: run_fuzzers.sh BUILD_DIR SECONDS
# The file loaders get half the time each; every other target gets SECONDS. A seed corpus in
# tests/fuzz/corpus/NAME/ is copied to a scratch folder first, so the repository stays as it is.
set -uo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR SECONDS" >&2
  exit 2
fi
build_dir=$1
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
artifacts="$build_dir/fuzz-artifacts"
mkdir -p "$artifacts"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

mapfile -t targets < <(find "$build_dir/tests" -maxdepth 2 -type f -name '*_fuzz' -perm -u+x | sort)
if [ ${#targets[@]} -eq 0 ]; then
  echo "no fuzz targets in $build_dir/tests (configure with -DQVN_FUZZ=ON)" >&2
  exit 1
fi

failed=()
for target in "${targets[@]}"; do
  name=$(basename "$target")
  case "$name" in
    datafile_fuzz | setupfile_fuzz) budget=$(( seconds / 2 )) ;;
    *) budget=$seconds ;;
  esac
  [ "$budget" -lt 1 ] && budget=1
  corpus="$scratch/$name"
  mkdir -p "$corpus"
  [ -d "$here/corpus/$name" ] && cp -r "$here/corpus/$name/." "$corpus/"
  echo "== $name for ${budget}s"
  if ! "$target" -max_total_time="$budget" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$artifacts/$name-" "$corpus" > "$scratch/$name.log" 2>&1; then
    tail -n 40 "$scratch/$name.log" >&2
    echo "!! $name failed; inputs are in $artifacts" >&2
    failed+=("$name")
  else
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$scratch/$name.log" | sed 's/^/   /'
  fi
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
echo "all ${#targets[@]} fuzz targets ran clean"
