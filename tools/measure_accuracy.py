#!/usr/bin/env python3
"""Measures the special functions and distributions against mpmath at 50 digits on a dense set
of random arguments, and prints the results table of docs/accuracy.md.

For every routine it draws a seeded random set of arguments (the same set on every run), has
the program's own routines evaluate them through the probe tools/accuracy_probe.cpp, and
compares each value with the true one: the largest and the median absolute and relative error,
each with the arguments where the largest is met, and the calls that gave an error result. It
also writes tests/data/random_reference_values.csv: the worst arguments of every routine and a
sample of the others, with their true values, which tests/unit/accuracy_test.cpp holds to the
bounds of the table.

Needs python3-mpmath and the probe, which is built with the tests:
    cmake --build build --target qvn_accuracy_probe
Run from the top of the source tree:
    python3 tools/measure_accuracy.py [--points 3000] [--probe build/tests/qvn_accuracy_probe]
"""
import argparse
import csv
import math
import multiprocessing
import os
import random
import statistics
import subprocess
import sys

from mpmath import mp, mpf

# The true distribution functions are those the grid of reference values is made with.
from make_reference_values import chi as chi_true, fdis as fdis_true, tdis as tdis_true

DIGITS = 50
SEED = 20261220
SAMPLE_ROWS = 40  # random rows per routine kept for the test, besides the worst ones
# Probabilities: their relative error is taken only where the true value is at least this.
PROBABILITIES = {"erf", "normalCdf", "chi", "fdis", "tdis"}
RELATIVE_FLOOR = 1e-3
# Values that run over hundreds of decades, where only the relative error means anything.
NO_ABSOLUTE = {"gamma"}

# The bounds that tests/unit/accuracy_test.cpp holds every reference row to (keep in step with
# its table): label of the set -> (absolute, relative); a value passes when it is within either
# (a bound of 0 is not used).
CLAIMS = {
    "erf": (1.5e-7, 0),
    "Φ": (7.5e-8, 0),
    "Φ⁻¹, 0.01 ≤ p ≤ 0.99": (1.5e-6, 0),
    "Φ⁻¹, tails": (0, 2e-4),
    "lnΓ, x > 0": (2e-11, 1e-15),
    "lnΓ, x < 0": (2e-11, 1e-15),
    "gamma": (0, 2e-11),
    "chi, x ≥ 0.001": (1.5e-7, 0),
    "chi, x < 0.001": (1.2e-5, 0),
    "ichi": (1e-8, 2e-5),
    "fdis": (3.5e-7, 0),
    "ifdis": (0, 2e-5),
    "ifdis, df1 > 20 and df2 < 1.1": None,  # no bound holds there: see the limits
    "tdis": (1e-7, 0),
    "itdis": (0, 5e-6),
}


def beyond(claim, err, rel):
    """How far a point lies from its claim: above 1 when it passes neither bound."""
    if claim is None:
        return 0.0
    absolute, relative = claim
    ratios = []
    if absolute:
        ratios.append(err / absolute)
    if relative and rel is not None:
        ratios.append(rel / relative)
    return min(ratios) if ratios else 0.0


def short(v, digits=6):
    """A double rounded to `digits` significant digits: arguments that read well when named."""
    return float(f"{v:.{digits}g}")


def log_uniform(rng, lo, hi):
    return math.exp(rng.uniform(math.log(lo), math.log(hi)))


# True values. Each takes the arguments as doubles and the program's own value (a start for the
# inverses, which are found by a bracketed root search on the true distribution function).

def invert(f, p, start, positive):
    """The x with f(x) = p for an increasing f, searched from `start` (the program's value):
    a bracket is widened around it until f changes sign, then closed by the Illinois method."""
    p = mpf(p)
    g = lambda x: f(x) - p
    start = mpf(start)
    width = abs(start) * mpf("1e-4") + mpf("1e-12")
    lo, hi = start - width, start + width
    if positive and lo <= 0:
        lo = start / 2
    for _ in range(400):
        glo, ghi = g(lo), g(hi)
        if glo <= 0 <= ghi:
            break
        width *= 2
        if glo > 0:
            lo = lo / 2 if positive and lo - width <= 0 else lo - width
        if ghi < 0:
            hi = hi + width
    else:
        raise ValueError("no bracket")
    if glo == 0:
        return lo
    if ghi == 0:
        return hi
    return mp.findroot(g, (lo, hi), solver="illinois", tol=mpf(10) ** (-2 * DIGITS // 3), maxsteps=500)


def ref_erf(a, ours):
    return mp.erf(mpf(a[0]))


def ref_ncdf(a, ours):
    return mp.ncdf(mpf(a[0]))


def ref_nquantile(a, ours):
    return mp.sqrt(2) * mp.erfinv(2 * mpf(a[0]) - 1)


def ref_lgamma(a, ours):
    g = mp.gamma(mpf(a[0]))
    return mp.log(g)


def ref_gamma(a, ours):
    return mp.gamma(mpf(a[0]))


def ref_chi(a, ours):
    return chi_true(*a)


def ref_ichi(a, ours):
    p, df = a
    return invert(lambda x: chi_true(x, df), p, ours, True)


def ref_fdis(a, ours):
    return fdis_true(*a)


def ref_ifdis(a, ours):
    p, df1, df2 = a
    return invert(lambda x: fdis_true(x, df1, df2), p, ours, True)


def ref_tdis(a, ours):
    return tdis_true(*a)


def ref_itdis(a, ours):
    p, df = a
    return invert(lambda x: tdis_true(x, df), p, ours, False)


# The random argument sets: label, routine, how an argument tuple is drawn, true value, and
# the domain as docs/accuracy.md describes it.

def positive_gamma_negative(rng):
    # Negative x where Γ(x) > 0: between -2k and -(2k-1).
    k = rng.randint(1, 80)
    return (short(-2 * k + rng.uniform(0.001, 0.999)),)


def f_degrees(rng, breakdown):
    """Arguments of ifdis: inside or outside the corner (many degrees of freedom over very few)
    where its Newton steps break down."""
    p = short(rng.uniform(0.001, 0.999))
    if breakdown:
        return (p, short(log_uniform(rng, 20, 200)), short(log_uniform(rng, 0.5, 1.1)))
    while True:
        df1, df2 = short(log_uniform(rng, 0.5, 200)), short(log_uniform(rng, 0.5, 200))
        if not (df1 > 20 and df2 < 1.1):
            return (p, df1, df2)


SETS = [
    ("erf", "erf", lambda r: (short(r.uniform(-6, 6)),), ref_erf, "x uniform in [-6, 6]"),
    ("Φ", "normalCdf", lambda r: (short(r.uniform(-8, 8)),), ref_ncdf, "z uniform in [-8, 8]"),
    ("Φ⁻¹, 0.01 ≤ p ≤ 0.99", "normalQuantile", lambda r: (short(r.uniform(0.01, 0.99)),), ref_nquantile,
     "p uniform in [0.01, 0.99]"),
    ("Φ⁻¹, tails", "normalQuantile",
     lambda r: (short(log_uniform(r, 1e-12, 0.01)) if r.random() < 0.5 else short(1 - log_uniform(r, 1e-12, 0.01), 12),),
     ref_nquantile, "p or 1 − p log-uniform in [1e-12, 0.01]"),
    ("lnΓ, x > 0", "logGamma", lambda r: (short(log_uniform(r, 0.01, 1e7)),), ref_lgamma,
     "x log-uniform in [0.01, 1e7]"),
    ("lnΓ, x < 0", "logGamma", positive_gamma_negative, ref_lgamma,
     "x in (−2k, −2k + 1), k = 1 … 80, where Γ(x) > 0"),
    ("gamma", "gamma", lambda r: (short(r.uniform(0.01, 170)),), ref_gamma, "x uniform in [0.01, 170]"),
    ("chi, x ≥ 0.001", "chi",
     lambda r: (lambda df: (short(max(1e-3, df * log_uniform(r, 0.02, 6))), df))(short(log_uniform(r, 0.5, 500))),
     ref_chi, "df log-uniform in [0.5, 500], x = df × a factor log-uniform in [0.02, 6] (at least 0.001)"),
    ("chi, x < 0.001", "chi", lambda r: (short(log_uniform(r, 1e-20, 1e-3)), short(log_uniform(r, 0.5, 20))),
     ref_chi, "x log-uniform in [1e-20, 0.001], df log-uniform in [0.5, 20]"),
    ("ichi", "ichi", lambda r: (short(r.uniform(0.001, 0.999)), short(log_uniform(r, 0.5, 500))), ref_ichi,
     "p uniform in [0.001, 0.999], df log-uniform in [0.5, 500]"),
    ("fdis", "fdis",
     lambda r: (short(log_uniform(r, 0.01, 50)), short(log_uniform(r, 0.5, 200)), short(log_uniform(r, 0.5, 200))),
     ref_fdis, "x log-uniform in [0.01, 50], df1 and df2 log-uniform in [0.5, 200]"),
    ("ifdis", "ifdis", lambda r: f_degrees(r, False), ref_ifdis,
     "p uniform in [0.001, 0.999], df1 and df2 log-uniform in [0.5, 200], not both df1 > 20 and df2 < 1.1"),
    ("ifdis, df1 > 20 and df2 < 1.1", "ifdis", lambda r: f_degrees(r, True), ref_ifdis,
     "p uniform in [0.001, 0.999], df1 log-uniform in [20, 200], df2 log-uniform in [0.5, 1.1]"),
    ("tdis", "tdis", lambda r: (short(r.uniform(-6, 6)), short(log_uniform(r, 0.5, 200))), ref_tdis,
     "x uniform in [−6, 6], df log-uniform in [0.5, 200]"),
    ("itdis", "itdis", lambda r: (short(r.uniform(0.001, 0.999)), short(log_uniform(r, 0.5, 200))), ref_itdis,
     "p uniform in [0.001, 0.999], df log-uniform in [0.5, 200]"),
]


def run_probe(probe, routine, args_list):
    text = "".join(routine + " " + " ".join(repr(a) for a in args) + "\n" for args in args_list)
    out = subprocess.run([probe], input=text, capture_output=True, text=True, check=True).stdout.split("\n")
    values = []
    for line in out[: len(args_list)]:
        values.append(None if line == "error" else float(line))
    return values


def reference(job):
    """The true value of one point, as text with 20 significant digits, or None when the true
    function has no finite value there."""
    index, args, ours = job
    mp.dps = DIGITS
    ref = SETS[index][3](args, ours)
    if not mp.isfinite(ref):
        return None
    return mp.nstr(ref, 20, min_fixed=-1, max_fixed=0)


def describe(routine, args):
    return f"{routine}({', '.join(f'{a:.12g}' for a in args)})"


def fmt(v):
    return f"{v:.2g}" if v else "0"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--points", type=int, default=3000, help="random arguments per routine")
    parser.add_argument("--probe", default=os.path.join("build", "tests", "qvn_accuracy_probe"))
    parser.add_argument("--jobs", type=int, default=8)
    options = parser.parse_args()

    rng = random.Random(SEED)
    drawn = [[s[2](rng) for _ in range(options.points)] for s in SETS]
    ours = [run_probe(options.probe, s[1], d) for s, d in zip(SETS, drawn)]

    jobs = [(i, args, value) for i in range(len(SETS)) for args, value in zip(drawn[i], ours[i]) if value is not None]
    with multiprocessing.Pool(options.jobs) as pool:
        refs = pool.map(reference, jobs, chunksize=20)
    by_set = [[] for _ in SETS]
    for (i, args, value), ref in zip(jobs, refs):
        by_set[i].append((args, value, ref))

    rows = []
    print("| routine | points | error results | max abs error | at | median abs error "
          "| max rel error | at | median rel error | bound (tested) | beyond it |")
    print("|---|---|---|---|---|---|---|---|---|---|---|")
    domains = []
    failing = []
    drawn_of = {s[0]: d for s, d in zip(SETS, drawn)}
    for (label, routine, _, _, domain), points, values in zip(SETS, by_set, ours):
        failures = sum(v is None for v in values)
        measured = []
        for args, value, ref in points:
            if ref is None:
                continue
            true = mpf(ref)
            err = abs(mpf(value) - true)
            # A probability's relative error is taken where it is at least RelativeFloor: below
            # that its absolute error is what counts.
            counted = true != 0 and (routine not in PROBABILITIES or abs(true) >= RELATIVE_FLOOR)
            measured.append((args, float(err), float(err / abs(true)) if counted else None, ref))
        abs_sorted = sorted(measured, key=lambda m: m[1])
        rel_sorted = sorted((m for m in measured if m[2] is not None), key=lambda m: m[2])
        if routine in NO_ABSOLUTE:
            abs_cells = "— | — | —"
        else:
            abs_cells = (f"{fmt(abs_sorted[-1][1])} | {describe(routine, abs_sorted[-1][0])} | "
                         f"{fmt(statistics.median(m[1] for m in measured))}")
        if rel_sorted:
            rel_cells = (f"{fmt(rel_sorted[-1][2])} | {describe(routine, rel_sorted[-1][0])} | "
                         f"{fmt(statistics.median(m[2] for m in rel_sorted))}")
        else:
            rel_cells = "— | — | —"
        claim = CLAIMS[label]
        ranked = sorted(measured, key=lambda m: beyond(claim, m[1], m[2]))
        over = sum(beyond(claim, m[1], m[2]) > 1 for m in measured)
        bound = " or ".join(f"{kind} {fmt(b)}" for kind, b in zip(("absolute", "relative"), claim) if b) if claim else "none"
        print(f"| {label} | {len(values)} | {failures} | {abs_cells} | {rel_cells} | {bound} | {over} |")
        domains.append(f"| {label} | {domain} |")
        failed_here = [describe(routine, a) for a, v in zip(drawn_of[label], values) if v is None]
        if failed_here:
            failing.append(f"{label}: {len(failed_here)}, for example " + ", ".join(failed_here[:4]))
        # For the test: the ten worst by each measure and against the bound, then a sample.
        keep = {tuple(m[0]): m for m in abs_sorted[-10:] + rel_sorted[-10:] + ranked[-10:]}
        for m in random.Random(SEED + len(rows)).sample(measured, min(SAMPLE_ROWS, len(measured))):
            keep.setdefault(tuple(m[0]), m)
        for args, _, _, ref in keep.values() if claim else ():
            rows.append([routine] + [repr(a) for a in args] + [""] * (3 - len(args)) + [ref])

    print()
    print("| routine | arguments |")
    print("|---|---|")
    print("\n".join(domains))
    if failing:
        print()
        print("Error results:")
        for f in failing:
            print(f"- {f}")
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data",
                       "random_reference_values.csv")
    with open(out, "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["routine", "arg1", "arg2", "arg3", "reference"])
        w.writerows(rows)
    print(f"{len(rows)} rows written to {os.path.normpath(out)}", file=sys.stderr)


if __name__ == "__main__":
    main()
