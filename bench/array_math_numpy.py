#!/usr/bin/python3
"""Times numpy on the same work as array_math_bench.

Usage: array_math_numpy.py DATAFILE N
DATAFILE holds N complex64 samples z, N float32 values x and N int16 values s,
one after the other. Prints one line per operation: name and seconds per call
(the best of several repeats).
"""
import sys
import timeit

import numpy as np


def main():
    path, n = sys.argv[1], int(sys.argv[2])
    raw = open(path, "rb").read()
    z = np.frombuffer(raw, dtype=np.complex64, count=n)
    x = np.frombuffer(raw, dtype=np.float32, count=n, offset=8 * n)
    s = np.frombuffer(raw, dtype=np.int16, count=n, offset=12 * n)
    w = z[::-1].copy()
    zout = np.empty(n, dtype=np.complex64)
    fout = np.empty(n, dtype=np.float32)
    sout = np.empty(n, dtype=np.int16)
    offset = np.float32(10.0 ** -10.5 * np.log(10.0))

    def log_mag_dbm():
        np.abs(z, out=fout)
        np.add(fout, offset, out=fout)
        np.log10(fout, out=fout)
        np.multiply(fout, 20, out=fout)
        np.add(fout, 10, out=fout)

    def to_short():
        np.rint(x, out=fout)
        np.clip(fout, -32768, 32767, out=fout)
        sout[:] = fout

    def max_with_index():
        i = np.argmax(x)
        return x[i], i

    ops = {
        "complex multiply": lambda: np.multiply(z, w, out=zout),
        "magnitude": lambda: np.abs(z, out=fout),
        "squared magnitude": lambda: np.add(np.square(z.real), np.square(z.imag), out=fout),
        "LogMagdBm": log_mag_dbm,
        "phase": lambda: np.angle(z, deg=True),
        "unwrapped phase": lambda: np.unwrap(np.angle(z, deg=True), period=360),
        "float to int16": to_short,
        "int16 to float": lambda: np.copyto(fout, s, casting="unsafe"),
        "sum": lambda: np.sum(x, dtype=np.float64),
        "max with index": max_with_index,
    }
    for name, op in ops.items():
        op()
        best = min(timeit.repeat(op, number=10, repeat=7)) / 10
        print(f"{name}\t{best:.9f}")


if __name__ == "__main__":
    main()
