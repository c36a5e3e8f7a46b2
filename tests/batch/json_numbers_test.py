#!/usr/bin/env python3
"""qvn-batch --json writes every double so that it reads back to the same bits.

Usage: json_numbers_test.py QVN_BATCH

A script gives variables values that are hard to print (a tenth and sums of tenths, thirds,
the smallest subnormal, the largest double, a negative zero, an overflow to infinity) and
saves the worksheet. The values in the JSON document, read by Python's parser, must have
exactly the bits of the values in the data file, and so must the formulas' values.
"""
import json
import math
import os
import struct
import subprocess
import sys
import tempfile

SCRIPT = b"""a = 0.1
b = 0.1+0.2
c = 1/3
d = 2^-1074
e = 1.7976931348623157e308
f = 123456789012345678
g = -0
h = 2/3*1e-300
i = 1e22
j = 2^0.5
big = e*10
small = -big
fix 2
save bits.dat
"""


def bits(value):
    return struct.pack("<d", value)


def main():
    batch = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([batch, "--json"], input=SCRIPT, cwd=work, capture_output=True)
        with open(os.path.join(work, "bits.dat"), "rb") as f:
            data = f.read()
    failures = []
    if run.returncode != 0 or run.stderr:
        failures.append("the script did not run cleanly: %r" % run.stderr)
    doc = json.loads(run.stdout)
    # The variables close the data file: a slot number, the known byte, a byte, an 11-byte
    # name and the 8-byte value for each of the count stored at offset 11.
    count = struct.unpack_from("<h", data, 11)[0]
    saved = {}
    for k in range(count):
        at = len(data) - (count - k) * 23
        name = data[at + 4: at + 15].split(b"\0")[0].decode()
        saved[name] = data[at + 15: at + 23]
    variables = {v["name"]: v["value"] for v in doc["variables"]}
    if set(variables) != set(saved):
        failures.append("variables %s, saved %s" % (sorted(variables), sorted(saved)))
    words = {"INF": math.inf, "-INF": -math.inf}
    for name, value in variables.items():
        value = words.get(value, value)
        if not isinstance(value, float) or bits(value) != saved.get(name):
            failures.append("%s: %r in the JSON is not the saved %r"
                            % (name, value, struct.unpack("<d", saved.get(name, bits(0)))[0]))
    for f in doc["formulas"]:
        value = words.get(f["value"], f["value"])
        if f["target"] is not None and bits(value) != saved[f["target"]]:
            failures.append("formula %d: %r is not the value of %s" % (f["number"], value, f["target"]))
    for what in failures:
        print("FAIL:", what)
    sys.exit(1 if failures else 0)


main()
