#!/usr/bin/python3
"""Times numpy/scipy on the work of dsp_chain_bench, on its data and taps:
the circular 239-tap low-pass filter (oaconvolve), interpolation by 7
(upfirdn with the same stage taps), correlation with a 10^4-sample reference
(correlate, method "fft") and the receive chain (circular decimation by 2,
frequency shift, circular low-pass). Prints "name<TAB>seconds" lines, the
best of several repeats.

Usage: dsp_chain_scipy.py DATA_FILE N M
DATA_FILE holds N complex64 samples, M complex64 reference samples, then the
239 low-pass taps, the 181 interpolation taps and the 47 decimation taps as
float32.
"""

import sys
import timeit

import numpy as np
from scipy import signal


def circular_fir(x, h):
    """y[i] = sum_k h[k] x[(i - c + k) mod n]: the wrapped ends, then 'valid'."""
    c = len(h) // 2
    padded = np.concatenate([x[-c:], x, x[:c]])
    return signal.oaconvolve(padded, h[::-1], mode="valid")


def best_time(run, number=3):
    run()
    return min(timeit.repeat(run, number=number, repeat=5)) / number


def main():
    path, n, m = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    raw = np.fromfile(path, dtype=np.uint8)
    x = raw[: 8 * n].view(np.complex64)
    r = raw[8 * n: 8 * (n + m)].view(np.complex64)
    floats = raw[8 * (n + m):].view(np.float32)
    low_pass, interp7, decim2 = floats[:239], floats[239:239 + 181], floats[239 + 181:239 + 181 + 47]
    fs, shift = 1e6, 123456.0

    def receive_chain():
        d = circular_fir(x, decim2)[::2][: n // 2]
        d = d * np.exp(2j * np.pi * shift * (np.arange(len(d)) + 1) / (fs / 2)).astype(np.complex64)
        return circular_fir(d, low_pass)

    references = {
        "low-pass 239 taps": lambda: circular_fir(x, low_pass),
        "interpolate by 7": lambda: signal.upfirdn(7 * interp7, x, 7),
        "correlate, 10^4 reference": lambda: signal.correlate(x, r, mode="valid", method="fft"),
        "receive chain": receive_chain,
    }
    for name, run in references.items():
        print("%s\t%.9g" % (name, best_time(run)))


if __name__ == "__main__":
    main()
