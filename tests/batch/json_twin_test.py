#!/usr/bin/env python3
"""qvn-batch --json against a script's golden files.

Usage: json_twin_test.py [--update] QVN_BATCH SCRIPT.qvn

--update first writes the twins from this run (after a change of the golden files); the checks
against SCRIPT.out and SCRIPT.err still decide whether the new twins are right.

Runs SCRIPT with --json in a scratch folder. Its standard output must be the document in
SCRIPT.json and its standard error the message lines in SCRIPT.json.err, compared as parsed
JSON. Then the twins must say what the plain golden files say: the analysis report drawn from
SCRIPT.json is SCRIPT.out byte for byte, the messages drawn from SCRIPT.json.err are
SCRIPT.err, and every number in the document prints as the plain report prints it.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def number_text(value, notation, decimals, padded):
    """A number as the worksheet writes it in its number format."""
    if isinstance(value, str):  # INF, -INF and NAN are strings in the document
        text = value
    elif notation == "sci":
        text = "%.*E" % (decimals, value)
    else:
        precision = decimals
        text = None
        if value != 0:
            limit = 14 - int(math.log10(abs(value)))
            if limit < 0:
                text = "%.14E" % value
            elif decimals >= limit:
                precision = limit
        if text is None:
            text = "%.*f" % (precision, value)
    return text.ljust(22) if padded else text


def report_of(doc):
    """The plain analysis report of the worksheet the document describes."""
    options = doc["options"]
    fmt = lambda v, padded: number_text(v, options["notation"], options["decimals"], padded)
    out = b"\n" + b" " * 23 + b"Quorvane Plus Analysis Report\n\n" + b"Formulas" + b"-" * 72 + b"\n"
    for f in doc["formulas"]:
        rest = b"\n%2d: " % f["number"] + f["input"].encode()
        while len(rest) > 80:
            out += rest[:80] + b"\n"
            rest = rest[80:]
        out += rest
        result = f["result"].encode()
        if 75 - len(rest) < len(result):
            out += b"\n"
        out += b" --> " + result
        if f["value"] is not None:
            shown = (f["target"] + "=" if f["target"] is not None else "") + fmt(f["value"], False)
            check(shown == f["result"], "formula %d: value %r shows as %r, not %r"
                  % (f["number"], f["value"], shown, f["result"]))
    out += b"\n\nFunctions" + b"-" * 71
    for f in doc["functions"]:
        out += b"\n%2d: " % f["number"] + f["definition"].encode()
    out += b"\n\nVariables" + b"-" * 71
    for i, v in enumerate(doc["variables"]):
        if i % 2 == 0:
            out += b"\n"
        name = v["name"].encode().rjust(10)
        if v["value"] is None:
            out += name + b": --(unknown)--        "
        else:
            out += name + b":" + fmt(v["value"], True).encode()
    return out + b"\n" + b"-" * 79 + b"\f"


def messages_of(lines):
    return b"".join(b"[%03d:%02d] " % (m["number"], m["formula"]) + m["text"].encode() + b"\n"
                    for m in lines)


def main():
    args = sys.argv[1:]
    update = args[0] == "--update"
    if update:
        args = args[1:]
    batch, script = os.path.abspath(args[0]), os.path.abspath(args[1])
    base = script[: -len(".qvn")]
    with tempfile.TemporaryDirectory() as work:
        run = subprocess.run([batch, "--json", script], cwd=work, capture_output=True)
    if update:
        with open(base + ".json", "wb") as f:
            f.write(run.stdout)
        with open(base + ".json.err", "wb") as f:
            f.write(run.stderr)
    check(run.returncode == 0, "exit status %d" % run.returncode)
    document = json.loads(run.stdout)
    messages = [json.loads(line) for line in run.stderr.splitlines()]
    if not os.path.exists(base + ".json") or not os.path.exists(base + ".json.err"):
        print("FAIL: %s has no JSON twin; write it with: python3 %s --update QVN_BATCH %s"
              % (os.path.basename(script), sys.argv[0], script))
        sys.exit(1)
    with open(base + ".json", "rb") as f:
        twin = json.load(f)
    with open(base + ".json.err", "rb") as f:
        twin_messages = [json.loads(line) for line in f.read().splitlines()]
    check(document == twin, "standard output is not %s.json" % os.path.basename(base))
    check(messages == twin_messages, "standard error is not %s.json.err" % os.path.basename(base))
    with open(base + ".out", "rb") as f:
        check(report_of(twin) == f.read(), "the report drawn from the JSON is not the .out file")
    with open(base + ".err", "rb") as f:
        check(messages_of(twin_messages) == f.read(), "the messages drawn from the JSON are not the .err file")
    for what in failures:
        print("FAIL:", what)
    sys.exit(1 if failures else 0)


main()
