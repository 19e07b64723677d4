#!/usr/bin/python3
# SPDX-License-Identifier: BSD-3-Clause
"""The exact sum against rational arithmetic: random terms over the whole
exponent range, with cancelling pairs and near-ties, summed by the probe
program and by Python's fractions, whose conversion to float rounds to
nearest with ties to even. Usage: exact_sum_reference_test.py PROBE."""
import math
import random
import subprocess
import sys
from fractions import Fraction


def term(rng):
    e = rng.randint(-1074, 1023)
    x = rng.uniform(1.0, 2.0) * 2.0 ** min(e, 1022) if e > -1022 else rng.randint(1, 2**52) * 2.0**-1074
    return -x if rng.random() < 0.5 else x


def case(rng):
    terms = []
    for _ in range(rng.randint(1, 80)):
        x = term(rng)
        terms.append(x)
        r = rng.random()
        if r < 0.3:
            terms.append(-x)  # cancels exactly
        elif r < 0.4:
            # a half unit of the last place of x: a tie if nothing else is left
            terms.append(abs(x) * 2.0**-53)
    rng.shuffle(terms)
    return terms


def tie_case(rng):
    """x and half a unit of its last place, maybe nudged by a tiny term, among
    pairs that cancel: exact ties and the values either side of them."""
    x = abs(term(rng)) if rng.random() < 0.5 else rng.uniform(1.0, 2.0)
    terms = [x, math.ulp(x) / 2]
    nudge = rng.choice([0.0, 5e-324, -5e-324, math.ulp(x) / 2**40])
    if nudge:
        terms.append(nudge)
    for _ in range(rng.randint(0, 10)):
        y = term(rng)
        terms += [y, -y]
    rng.shuffle(terms)
    return terms


def expected(terms):
    total = sum((Fraction(x) for x in terms), Fraction(0))
    try:
        return float(total)
    except OverflowError:
        return float("inf") if total > 0 else float("-inf")


def main():
    probe = sys.argv[1]
    rng = random.Random(2027)
    cases = [case(rng) for _ in range(3000)] + [tie_case(rng) for _ in range(1000)]
    cases += [[1.0, 2.0**-53], [1.0 + 2.0**-52, 2.0**-53], [1e308, 1e308, -1e308], [5e-324, -5e-324]]
    text = "\n\n".join("\n".join(x.hex() for x in c) for c in cases) + "\n"
    out = subprocess.run([probe], input=text, capture_output=True, text=True, check=True).stdout.split()
    failed = 0
    for c, got in zip(cases, out):
        want = expected(c)
        if float.fromhex(got) != want or (want == 0 and got.startswith("-")):
            failed += 1
            if failed <= 5:
                print(f"sum of {len(c)} terms: got {got}, expected {want.hex()}")
    if len(out) != len(cases):
        failed += 1
        print(f"{len(out)} results for {len(cases)} cases")
    print(f"exact sum: {len(cases)} cases, {failed} wrong")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
