#!/usr/bin/env python3
"""qvn-batch --script: data file -> script -> data file gives the same worksheet.

Usage: script_round_trip_test.py QVN_BATCH BATCH_FOLDER SHEETS

The data files: every one that the golden scripts of BATCH_FOLDER write (each save is followed
by a saveset of its options, and each script ends with one more save), and SHEETS worksheets
generated at random from fixed seeds (gaps in the variable and function slots, functions that
call later ones, negative and infinite values, names that begin with a command word, options).
Each one is turned into a script with --script (and its options file), the script is run in
an empty folder followed by a save, and the new file must be the old one byte for byte, but
for what the order of past entries decided rather than the worksheet (see comparable).
"""
import os
import random
import re
import struct
import subprocess
import sys
import tempfile

failures = []
checked = []


def run(batch, folder, lines, *args):
    return subprocess.run([batch, *args], input=lines, cwd=folder, capture_output=True)


def comparable(data):
    """The data file without what the sheet's history decides: the value bytes of unknown
    variables, and the result text of a dependent line whose variable another line also
    assigns. Such a line is taken by a pass only while no earlier line has given the variable
    its value, so its text is left from whichever evaluation came last."""
    last, variables = struct.unpack_from("<hh", data, 9)
    records = [struct.unpack_from("<hhh", data, 15 + 19 * i + 4) for i in range(last + 1)]
    targets = [target for _, target, _ in records if target >= 0]
    at = 15 + 19 * (last + 1)
    out = bytearray(data[:at])
    for count, target, refs in records:
        end = data.index(b"\n", at) + 1
        out += data[at:end]  # the line as typed
        at, end = end, data.index(b"\n", end) + 1
        stale = refs > 0 and targets.count(target) > 1
        out += b"\n" if stale else data[at:end]
        at = end + 12 * count
        out += data[end:at]
    out += data[at:]
    for k in range(variables):
        place = len(out) - (variables - k) * 23
        if out[place + 2] == 0:
            out[place + 15: place + 23] = bytes(8)
    return bytes(out)


def round_trip(batch, data_file, setup_file, what):
    with open(data_file, "rb") as f:
        original = f.read()
    args = ["--script", data_file] + ([setup_file] if setup_file else [])
    printed = run(batch, os.path.dirname(data_file), b"", *args)
    if printed.returncode != 0:
        failures.append("%s: --script fails: %r" % (what, printed.stderr))
        return
    with tempfile.TemporaryDirectory() as work:
        rebuilt = run(batch, work, printed.stdout + b"save rebuilt.dat\n")
        path = os.path.join(work, "rebuilt.dat")
        if rebuilt.returncode != 0 or not os.path.exists(path):
            failures.append("%s: the script does not run: %r" % (what, rebuilt.stderr))
            return
        with open(path, "rb") as f:
            again = f.read()
    checked.append(what)
    if comparable(again) != comparable(original):
        failures.append("%s: the rebuilt data file differs\n--- script:\n%s" % (what, printed.stdout.decode()))


def golden_files(batch, folder):
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".qvn"):
            continue
        with open(os.path.join(folder, name), "rb") as f:
            lines = f.read().splitlines()
        script = b""
        for line in lines:
            script += line + b"\n"
            saved = re.match(rb"save (.+)$", line)
            if saved:
                script += b"saveset " + saved.group(1) + b".set\n"
        # Empty lines first answer any graph question still open, then the end state is saved.
        script += b"\n" * 10 + b"saveset end.set\nsave end.dat\n"
        with tempfile.TemporaryDirectory() as work:
            run(batch, work, script)
            for root, _, files in os.walk(work):
                for data in sorted(f for f in files if f.endswith(".dat")):
                    path = os.path.join(root, data)
                    setup = path + ".set"
                    if data == "end.dat":
                        setup = os.path.join(root, "end.set")
                    elif data == "qvn.dat":
                        setup = os.path.join(root, "qvn.set")
                    round_trip(batch, path, setup if os.path.exists(setup) else None,
                               "%s: %s" % (name, data))


# Names for the generated sheets. Some begin with a command word: such a name can only come
# in inside an expression (a line that begins with it is that command), and the script must
# still give it its slot.
TARGETS = ["a", "b", "x1", "rate", "v_2", "longname10"]
NAMES = TARGETS + ["clearx", "graphy", "demo2", "quitrate", "clrv", "erase1"]
FUNCTIONS = ["f", "g", "h", "sq", "t2"]


def generated_sheet(seed):
    rnd = random.Random(seed)
    lines = []
    defined = []

    def number():
        return rnd.choice(["2", "0.1", "3.5", "1e-3", "7", "0", "12345.678", "1e300"])

    def expression(depth=0, params=()):
        pick = rnd.random()
        if depth > 2 or pick < 0.3:
            return rnd.choice(list(params) + [number()] * 2) if params else number()
        if pick < 0.5 and not params:
            return rnd.choice(NAMES)
        if pick < 0.65 and defined:
            name, arity = rnd.choice(defined)
            return "%s(%s)" % (name, ",".join(expression(depth + 1, params) for _ in range(arity)))
        op = rnd.choice(["+", "-", "*", "/", "^"])
        return "(%s%s%s)" % (expression(depth + 1, params), op, expression(depth + 1, params))

    for _ in range(rnd.randint(5, 40)):
        kind = rnd.random()
        if kind < 0.25:
            lines.append("%s = %s" % (rnd.choice(TARGETS), rnd.choice(["5", "-2.5", "0.1", "1e308*10", "-0", "3"])))
        elif kind < 0.5:
            lines.append("%s = %s" % (rnd.choice(TARGETS), expression()))
        elif kind < 0.6:
            lines.append("2*" + expression())
        elif kind < 0.75:
            # A new definition of an earlier function may call later ones; no body calls its
            # own function, which could only recurse without end.
            # Each function keeps its number of parameters, so that the calls stay right.
            name = rnd.choice(FUNCTIONS)
            params = ["p", "q", "r"][: 1 + FUNCTIONS.index(name) % 3]
            defined = [d for d in defined if d[0] != name]
            lines.append("%s(%s) = %s" % (name, ",".join(params), expression(1, params)))
            defined.append((name, len(params)))
        elif kind < 0.8:
            lines.append("del %d" % rnd.randint(1, 6))
        elif kind < 0.85:
            lines.append("fdel %d" % rnd.randint(1, 4))
        elif kind < 0.9:
            lines.append("erase " + rnd.choice(NAMES))
        elif kind < 0.93:
            lines.append("clear " + rnd.choice(NAMES))
        else:
            lines.append(rnd.choice(["fix 3", "sci 4", "fix 12", "solvedif 1e-5", "iterations 20", "intgnum 50"]))
    return "\n".join(lines) + "\nsaveset g.set\nsave g.dat\n"


def main():
    batch = os.path.abspath(sys.argv[1])
    golden_files(batch, os.path.abspath(sys.argv[2]))
    for seed in range(int(sys.argv[3])):
        with tempfile.TemporaryDirectory() as work:
            run(batch, work, generated_sheet(seed).encode())
            data = os.path.join(work, "g.dat")
            if not os.path.exists(data):
                failures.append("generated sheet %d was not saved" % seed)
                continue
            round_trip(batch, data, os.path.join(work, "g.set"), "generated sheet %d" % seed)
    golden = [what for what in checked if not what.startswith("generated")]
    if len(golden) < 5:
        failures.append("only %d data files came from the golden scripts: %s" % (len(golden), golden))
    for what in failures:
        print("FAIL:", what)
    print("%d data files round-tripped, %d of them from the golden scripts" % (len(checked), len(golden)))
    sys.exit(1 if failures else 0)


main()
