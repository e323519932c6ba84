#!/usr/bin/python3
"""Times scipy's averaged spectrum (welch) and short-time transform (stft)
on the blocks and grids of dsp_transforms_bench, which writes the block and
the settings it used. Prints one "name<TAB>seconds" line per reference.

Usage: dsp_transforms_scipy.py BLOCK_FILE key=value ...
"""

import sys
import timeit

import numpy as np
from scipy import signal


def gaussian(n, alpha):
    w = signal.windows.gaussian(n, std=(n - 1) / (2 * alpha))
    return (w / w.mean()).astype(np.float32)


def best_time(run):
    number = 20
    return min(timeit.repeat(run, number=number, repeat=5)) / number


def main():
    x = np.fromfile(sys.argv[1], dtype="<c8")
    p = {k: float(v) for k, v in (arg.split("=", 1) for arg in sys.argv[2:])}
    fs = p["fs"]

    # The averaged spectrum's segments: numAvgs windows of len points, hop apart.
    length, hop, avgs, nfft = int(p["avgLen"]), int(p["avgHop"]), int(p["numAvgs"]), int(p["avgNfft"])
    used = x[:int(p["avgBlock"])][:length + (avgs - 1) * hop]
    w = gaussian(length, 4.3)
    welch = lambda: signal.welch(used, fs, window=w, nperseg=length, noverlap=length - hop, nfft=nfft,
                                 detrend=False, return_onesided=False, scaling="spectrum")
    print("welch\t%.9g" % best_time(welch))

    # The spectrogram: rows of f points, g apart, on an nfft-point grid.
    f, g, nfft = int(p["spgmLen"]), int(p["spgmStep"]), int(p["spgmNfft"])
    block = x[:int(p["spgmBlock"])]
    w = gaussian(f, 3.46)
    stft = lambda: signal.stft(block, fs, window=w, nperseg=f, noverlap=f - g, nfft=nfft, return_onesided=False,
                               boundary=None, padded=False, scaling="spectrum")
    print("stft\t%.9g" % best_time(stft))


if __name__ == "__main__":
    main()
