#!/bin/bash
# qvn-batch and the signals that end it, and a report reader that goes away: an ending signal
# in the middle of saves or picture writes leaves no temporary file and ends with 128 + its
# number; a closed report pipe is a write error with status 1, not a death by SIGPIPE.
set -u
batch="$1"
fail() { echo "FAIL: $*"; exit 1; }
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
cd "$work"

# A full sheet, so that every save takes a while, then saves and graphs for ever.
for i in $(seq 1 150); do echo "w$i = $i*3+1"; done > sheet.qvn
echo 's(x)=sin(x)' >> sheet.qvn
endless() {
  cat sheet.qvn
  while :; do printf '%s\n' 'save sheet.dat' 'saveset sheet.set' graph 1 -7,7 y n y n; done
}
declare -A number=([HUP]=1 [INT]=2 [TERM]=15)
for round in $(seq 1 6); do
  for sig in TERM INT HUP; do
    rm -f sheet.dat
    endless 2>/dev/null | "$batch" >/dev/null 2>err.txt &
    pid=$!
    # Once the saves have begun (a signal before the handlers are in place would be the
    # shell's business: it starts background jobs with SIGINT ignored), somewhere in the
    # saves and pictures; the exact moment does not matter.
    while [ ! -e sheet.dat ] && kill -0 "$pid" 2>/dev/null; do sleep 0.01; done
    sleep "0.$(( (round * 7 + ${#sig} * 13) % 10 ))$(( round % 10 ))"
    kill -"$sig" "$pid"
    wait "$pid"
    status=$?
    [ $status -eq $((128 + number[$sig])) ] || fail "SIG$sig in round $round: status $status: $(tail -3 err.txt)"
    left="$(ls | grep -e '\.qvn-save-' || true)"
    [ -z "$left" ] || fail "SIG$sig in round $round left $left"
  done
done

# The report goes to a pipe whose reader has gone before the run starts: status 1 and the
# reason on standard error.
printf 'a = 1\n' > small.qvn
status="$(python3 -c '
import os, subprocess, sys
r, w = os.pipe()
os.close(r)
err = open("err.txt", "wb")
print(subprocess.call([sys.argv[1], "small.qvn"], stdout=w, stderr=err, restore_signals=True))
' "$batch")"
[ "$status" = 1 ] || fail "closed report pipe: status $status"
grep -q '^qvn-batch: cannot write the report: Broken pipe$' err.txt || fail "closed report pipe message: $(cat err.txt)"
echo ok
