#!/usr/bin/python3
"""The reference for the batch benchmark: the same 360-month loans amortized the
way an analyst would with NumPy, in plain doubles, on one core.

    numpy_batch.py LOANS.csv REPEATS
    numpy_batch.py LOANS.csv --serve

LOANS.csv is the batch benchmark's input (principal,apr,months). Reading it is
not timed. Each repeat times the payment formula, one array step per month for
the balance and the total interest, then the summary texts of every loan; the
loop of monthly steps is also timed on its own. Prints one JSON object with the
median rates in loans per second.

With --serve it checks the first loan once, then runs one repeat for each line
read from standard input and answers with one line, the seconds of the whole
repeat and of its monthly steps: the batch benchmark alternates its own runs
with these, so that a busy spell of the machine falls on both alike.
"""
import csv
import json
import statistics
import sys
import time

import numpy as np


def amortize(principal, apr, months):
    """The loans' summary texts, and the seconds the monthly steps took."""
    rate = apr / 1200.0
    growth = (1.0 + rate) ** months
    payment = principal * rate * growth / (growth - 1.0)
    balance = principal.copy()
    total = np.zeros_like(principal)
    started = time.perf_counter()
    for _ in range(months):
        interest = balance * rate
        balance += interest
        total += interest
        balance -= payment
        np.maximum(balance, 0.0, out=balance)
    steps = time.perf_counter() - started
    texts = [f"{p:.2f},{a:.3f},{months},{m:.2f},{t:.2f}"
             for p, a, m, t in zip(principal.tolist(), apr.tolist(), payment.tolist(), total.tolist())]
    return texts, steps


def check(texts):
    """The first loan as the batch writes it: the same payment, a total off
    by no more than the doubles' drift."""
    first = texts[0].split(",")
    if first[:4] != ["50000.00", "2.000", "360", "184.81"] or abs(float(first[4]) - 16531.51) > 0.05:
        sys.exit(f"numpy_batch.py: the first loan reads {texts[0]}")


def serve(principal, apr):
    check(amortize(principal, apr, 360)[0])
    for _ in sys.stdin:
        started = time.perf_counter()
        _, steps = amortize(principal, apr, 360)
        print(f"{time.perf_counter() - started!r} {steps!r}", flush=True)


def main():
    path, repeats = sys.argv[1], sys.argv[2]
    with open(path, newline="") as source:
        rows = list(csv.reader(source))[1:]
    months = {int(row[2]) for row in rows}
    if months != {360}:
        sys.exit("numpy_batch.py: every benchmarked loan runs 360 months")
    principal = np.array([float(row[0]) for row in rows])
    apr = np.array([float(row[1]) for row in rows])
    if repeats == "--serve":
        serve(principal, apr)
        return

    whole, loop = [], []
    for _ in range(int(repeats)):
        started = time.perf_counter()
        texts, steps = amortize(principal, apr, 360)
        whole.append(time.perf_counter() - started)
        loop.append(steps)
    check(texts)
    print(json.dumps({
        "loans": len(rows),
        "loans_per_second": len(rows) / statistics.median(whole),
        "loop_loans_per_second": len(rows) / statistics.median(loop),
    }))


if __name__ == "__main__":
    main()
