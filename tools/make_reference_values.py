#!/usr/bin/env python3
"""Writes tests/data/reference_values.csv: true values of the special functions and
distributions, computed with mpmath at 40 digits, for the accuracy test and docs/accuracy.md.

Each row is: routine,arg1,arg2,arg3,reference (unused arguments empty). Arguments are written
as the shortest decimal text of a double, so the test reads back exactly the argument used here.
Run from the top of the source tree:  python3 tools/make_reference_values.py
"""
import csv
import os
import sys

from mpmath import mp, mpf

mp.dps = 40


def erf(x):
    return mp.erf(x)


def ncdf(z):
    return mp.ncdf(z)


def lgamma(x):
    # ln Γ(x) for arguments where Γ(x) > 0, negative ones included.
    g = mp.gamma(x)
    assert g > 0, x
    return mp.log(g)


def chi(x, df):
    return mp.gammainc(mpf(df) / 2, 0, mpf(x) / 2, regularized=True)


def fdis(x, df1, df2):
    x, df1, df2 = mpf(x), mpf(df1), mpf(df2)
    return mp.betainc(df1 / 2, df2 / 2, 0, df1 * x / (df1 * x + df2), regularized=True)


def tdis(x, df):
    x, df = mpf(x), mpf(df)
    tail = mp.betainc(df / 2, mpf(1) / 2, 0, df / (df + x * x), regularized=True) / 2
    return 1 - tail if x >= 0 else tail


def invert(f, p, lo, hi):
    """The x in [lo, hi] with f(x) = p for an increasing f, by bisection (exact to far below a
    double's resolution after 300 halvings of a bracket of this size)."""
    p = mpf(p)
    lo, hi = mpf(lo), mpf(hi)
    assert f(lo) < p < f(hi), (p, lo, hi)
    for _ in range(300):
        mid = (lo + hi) / 2
        if f(mid) < p:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def short(v):
    """An argument as a double rounded to 6 significant digits, in its shortest text."""
    return float(f"{float(v):.6g}")


def main():
    rows = []

    def add(name, args, value):
        args = list(args) + [None] * (3 - len(args))
        rows.append([name] + ["" if a is None else repr(float(a)) for a in args] +
                    [mp.nstr(value, 17, min_fixed=-1, max_fixed=0)])

    for i in range(-16, 17):
        x = i / 4
        add("erf", [x], erf(x))
    for x in (0.01, 0.1, 4.5, 5.0, 6.0, -6.0):
        add("erf", [x], erf(x))

    for i in range(-16, 17):
        z = i / 2
        add("normalCdf", [z], ncdf(z))

    quantile_ps = [1e-12, 1e-9, 1e-6, 1e-4, 0.001, 0.01, 0.025, 0.05, 0.1, 0.2, 0.3, 0.4, 0.45,
                   0.55, 0.6, 0.7, 0.8, 0.9, 0.95, 0.975, 0.99, 0.999, 0.9999, 0.999999]
    for p in quantile_ps:
        add("normalQuantile", [p], invert(ncdf, p, -40, 40))

    for x in (0.01, 0.1, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 5.0, 6.5, 7.0, 10.0, 20.0, 50.0, 100.0,
              1000.0, 1e5, 1e7, -1.5, -3.5, -11.5, -51.5, -151.5):
        add("logGamma", [x], lgamma(x))

    chi_dfs = [1, 2, 3, 5, 10, 30, 60, 100, 500]
    dist_ps = [0.01, 0.1, 0.5, 0.9, 0.99]
    for df in chi_dfs:
        for p in dist_ps:
            q = invert(lambda x: chi(x, df), p, mpf(10) ** -30, 10 * df + 200)
            x = short(q)
            add("chi", [x, df], chi(x, df))
            add("ichi", [p, df], q)
    for x, df in ((3.84, 1), (40, 60), (50, 50), (100, 60), (1, 2000), (1400, 2)):
        add("chi", [x, df], chi(x, df))
    # Far below the lower quantiles the normal approximation at the final shape dominates.
    for df in (1, 2, 3, 10):
        for x in (1e-20, 1e-8, 1e-4):
            add("chi", [x, df], chi(x, df))

    f_dfs = [(1, 1), (1, 10), (2, 5), (5, 10), (10, 5), (3, 30), (10, 100), (30, 2), (50, 50)]
    for df1, df2 in f_dfs:
        for p in (0.05, 0.5, 0.95):
            q = invert(lambda x: fdis(x, df1, df2), p, mpf(10) ** -30, 10 ** 6)
            x = short(q)
            add("fdis", [x, df1, df2], fdis(x, df1, df2))
            add("ifdis", [p, df1, df2], q)
    for x, df1, df2 in ((3, 5, 10), (1, 1, 1), (499, 2, 1000)):
        add("fdis", [x, df1, df2], fdis(x, df1, df2))

    for df in (1, 2, 5, 10, 30, 100):
        for x in (-3.0, -1.0, -0.5, 0.5, 1.0, 2.0, 4.0):
            add("tdis", [x, df], tdis(x, df))
        for p in (0.01, 0.1, 0.4, 0.6, 0.9, 0.975, 0.999):
            add("itdis", [p, df], invert(lambda x: tdis(x, df), p, -10 ** 4, 10 ** 4))

    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data",
                       "reference_values.csv")
    with open(out, "w", newline="") as f:
        w = csv.writer(f, lineterminator="\n")
        w.writerow(["routine", "arg1", "arg2", "arg3", "reference"])
        w.writerows(rows)
    print(f"{len(rows)} rows written to {os.path.normpath(out)}", file=sys.stderr)


if __name__ == "__main__":
    main()
