#!/bin/bash
# Installs the Debian packages the build needs, when they are missing: `deps.sh programs` for
# building, installing and packaging qvn and qvn-batch; `deps.sh` (or `deps.sh tests`) also for
# every test, the sanitizer and fuzzer builds and the benchmarks.
set -euo pipefail
# dpkg-dev brings dpkg-shlibdeps, which finds the package's runtime dependencies.
# The picture files are drawn with cairo (fonts through fontconfig) and the PNG is encoded with
# libpng; the tests decode it with libpng too, read SVG with expat and the text of the PDF with
# pdftotext (poppler-utils), whose sizes they check in the DejaVu fonts. The package test runs
# lintian on the .deb and drives the unpacked qvn on a pseudo-terminal with python3; the JSON
# tests parse with python3 and run the manual page's jq example through man; make bench measures
# the start of qvn-batch beside that of bc, and GNU time its peak memory.
# qvn-batch --json writes through nlohmann-json. `make tidy` runs clang-tidy (.clang-tidy); the
# layout of .clang-format is clang-format's.
programs=(cmake make g++ pkg-config libncurses-dev libcairo2-dev libfontconfig-dev libpng-dev dpkg-dev
          file nlohmann-json3-dev)
tests=(clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev
       libexpat1-dev lintian python3 jq man-db poppler-utils fonts-dejavu-core
       bc time clang-tidy clang-format)
case "${1:-tests}" in
  programs) packages=("${programs[@]}") ;;
  tests) packages=("${programs[@]}" "${tests[@]}") ;;
  *) echo "usage: $0 [programs | tests]" >&2; exit 2 ;;
esac
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq || true
  apt-get install -y -qq "${missing[@]}"
else
  echo "qvn needs these Debian packages: ${missing[*]}" >&2
  echo "install them with: sudo apt-get install ${missing[*]}" >&2
  exit 1
fi
