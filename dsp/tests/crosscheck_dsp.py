#!/usr/bin/python3
"""Compares the transforms, windows and spectral measurements of vh_dsp with
numpy/scipy. Every routine runs in the dsp_probe program on raw little-endian
complex64 (or float32) files; the reference is computed here in double
precision.

Usage: crosscheck_dsp.py PATH_TO_DSP_PROBE
Exits non-zero when any comparison fails.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal

PROBE = None
WORK = None
FAILURES = []

# Gaussian alphas and cosine-sum coefficients of the eight window shapes.
GAUSS_ALPHA = {6: 2.78, 7: 3.46, 8: 4.3}


def run_probe(routine, data=None, dtype=np.complex64, out_dtype=np.complex64, **params):
    """Runs one routine; returns (output array, dict of the key=value lines it printed)."""
    args = [PROBE, routine] + ["%s=%r" % (k, v) if isinstance(v, float) else "%s=%s" % (k, v)
                               for k, v in params.items()]
    in_path = os.path.join(WORK, "in.bin")
    out_path = os.path.join(WORK, "out.bin")
    if data is not None:
        np.asarray(data, dtype=dtype).astype("<" + np.dtype(dtype).str[1:]).tofile(in_path)
        args.append("in=" + in_path)
    args.append("out=" + out_path)
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s failed: %s%s" % (" ".join(args), done.stdout, done.stderr))
    info = {}
    for line in done.stdout.splitlines():
        if "=" in line:
            key, value = line.split("=", 1)
            info[key] = float(value)
    return np.fromfile(out_path, dtype="<" + np.dtype(out_dtype).str[1:]), info


def check(name, ok, detail):
    print("%-60s %s  %s" % (name, "ok  " if ok else "FAIL", detail))
    if not ok:
        FAILURES.append(name)


def rel_l2(got, want):
    return np.linalg.norm(got - want) / np.linalg.norm(want)


def rng_signal(n, seed):
    rng = np.random.default_rng(seed)
    return (rng.standard_normal(n) + 1j * rng.standard_normal(n)) / np.sqrt(2)


def ref_window(shape, n):
    """The window of each shape from scipy, scaled to a mean of 1."""
    if shape == 1:
        w = np.ones(n)
    elif shape == 2:
        w = signal.windows.hann(n, sym=False)
    elif shape == 3:
        w = signal.windows.general_hamming(n, 0.54348, sym=False)
    elif shape == 4:
        w = signal.windows.general_cosine(n, [0.42323, 0.49755, 0.07922], sym=False)
    elif shape == 5:
        w = signal.windows.blackmanharris(n, sym=False)
    else:
        w = signal.windows.gaussian(n, std=(n - 1) / (2 * GAUSS_ALPHA[shape])) if n > 1 else np.ones(1)
    return w / w.mean()


def dtft(x, t0, dt, f0, df, nfreq):
    t = t0 + dt * np.arange(len(x))
    f = f0 + df * np.arange(nfreq)
    return np.exp(-2j * np.pi * np.outer(f, t)) @ x / len(x)


# ---------------------------------------------------------------- transforms

def check_fft():
    x = rng_signal(1000, 1)
    got, _ = run_probe("fft", x, direction=1)
    check("fft forward 1000 -> 1024 points", len(got) == 1024 and rel_l2(got, np.fft.fft(x, 1024)) < 1e-6,
          "rel L2 %.2e" % rel_l2(got, np.fft.fft(x, 1024)))
    x = rng_signal(4096, 2)
    got, _ = run_probe("fft", x, direction=2)
    check("fft inverse 4096 points (scaled 1/N)", rel_l2(got, np.fft.ifft(x)) < 1e-6,
          "rel L2 %.2e" % rel_l2(got, np.fft.ifft(x)))


def check_czt():
    fs = 1e6
    grids = [
        ("czt non-zero t0 and f0", 300, 2.5e-3, 1 / fs, -2.1e5, 1234.5, 257),
        ("czt one frequency", 200, -1e-4, 1 / fs, 12345.0, 0.0, 1),
        ("czt more frequencies than time points", 50, 0.0, 1 / fs, -5e5, fs / 399, 400),
        ("czt DFT grid", 256, 0.0, 1 / fs, 0.0, fs / 256, 256),
    ]
    for name, n, t0, dt, f0, df, nf in grids:
        x = rng_signal(n, n)
        got, _ = run_probe("czt", x, t0=t0, dt=dt, nTime=n, f0=f0, df=df, nFreq=nf, direction=1)
        want = dtft(x, t0, dt, f0, df, nf)
        err = rel_l2(got, want)
        check(name + " (time to frequency)", err < 1e-6, "rel L2 %.2e" % err)
    # Frequency to time: x[n] = sum_k X[k] exp(+j 2 pi f_k t_n), unscaled.
    n, nf, t0, dt, f0, df = 120, 333, 1e-3, 1 / fs, -3e5, 1900.0
    spectrum = rng_signal(nf, 7)
    got, _ = run_probe("czt", spectrum, t0=t0, dt=dt, nTime=n, f0=f0, df=df, nFreq=nf, direction=2)
    t = t0 + dt * np.arange(n)
    f = f0 + df * np.arange(nf)
    want = np.exp(2j * np.pi * np.outer(t, f)) @ spectrum
    err = rel_l2(got, want)
    check("czt frequency to time", err < 1e-6, "rel L2 %.2e" % err)


def check_windows():
    fs = 1e6
    for shape in range(1, 9):
        # A one-point periodic cosine sum is (a0 - a1 + a2 - a3) / a0, where
        # scipy special-cases ones(1); only the Gaussians are compared there.
        for n in ((1, 4, 127, 912) if shape >= 6 else (4, 127, 912)):
            got, info = run_probe("window", out_dtype=np.float32, shape=shape, numPoints=n, sampleRate=fs)
            want = ref_window(shape, n)
            err = np.max(np.abs(got - want))
            enbw = fs * np.sum(want ** 2) / np.sum(want) ** 2
            enbw_err = abs(info["enbw"] - enbw) / enbw
            check("window shape %d, %d points" % (shape, n), err < 2e-6 and enbw_err < 1e-5,
                  "max abs %.2e, ENBW rel %.2e" % (err, enbw_err))


# ---------------------------------------------------------------- spectra

def welch_reference(x, fs, length, hop, num_avgs, m, shape):
    """Averaged spectrum on the grid -fs/2 .. fs/2 - fs/m, in watts."""
    used = x[:length + (num_avgs - 1) * hop]
    _, p = signal.welch(used, fs, window=ref_window(shape, length), nperseg=length, noverlap=length - hop,
                        nfft=m, detrend=False, return_onesided=False, scaling="spectrum")
    return np.fft.fftshift(p) / 100


def check_avg_spectrum():
    fs, n, m = 1e6, 20000, 1600
    x = rng_signal(n, 11) + 0.5 * np.exp(2j * np.pi * 0.1234 * np.arange(n))
    # Manual limits -fs/2 .. fs/2 with m + 1 points: the first m are welch's bins.
    got, info = run_probe("avgspectrum", x, out_dtype=np.float32, sampleRate=fs, autoFreqLimits=0,
                          startFreq=-fs / 2, stopFreq=fs / 2, autoNumFreqs=0, numFreqs=m + 1, autoRBW=0, rbw=5000.0,
                          autoNumAvgs=0, numAvgs=37)
    length, hop, num_avgs = int(info["len"]), int(info["hop"]), int(info["numAvgs"])
    want = welch_reference(x, fs, length, hop, num_avgs, m, 8)
    err = np.max(np.abs(got[:m] - want)) / np.max(want)
    check("avg spectrum vs welch (len %d, hop %d, %d avgs)" % (length, hop, num_avgs), err < 1e-4,
          "rel of max %.2e" % err)

    # Automatic settings on a spanned block: per-segment DTFT on the spectrum's own grid.
    span = 6e5
    got, info = run_probe("avgspectrum", x, out_dtype=np.float32, sampleRate=fs, span=span)
    length, hop, num_avgs = int(info["len"]), int(info["hop"]), int(info["numAvgs"])
    w = ref_window(8, length)
    acc = np.zeros(len(got))
    for k in range(num_avgs):
        seg = x[k * hop:k * hop + length] * w
        acc += np.abs(dtft(seg, 0.0, 1 / fs, info["startFreq"], info["freqStep"], len(got))) ** 2
    want = acc / (num_avgs * 100)
    err = np.max(np.abs(got - want)) / np.max(want)
    check("avg spectrum automatic, span %.0f kHz vs DTFT" % (span / 1e3),
          err < 1e-4 and info["startFreq"] == -span / 2, "rel of max %.2e" % err)


def check_multi_spectrum():
    fs, n = 2e6, 6000
    x = rng_signal(n, 21)
    got, info = run_probe("multispectrum", x, out_dtype=np.float32, sampleRate=fs, numSpectra=16)
    nf, count, hop, length = int(info["numFreqs"]), int(info["numSpectra"]), int(info["hop"]), int(info["len"])
    got = got.reshape(count, nf)
    w = ref_window(8, length)
    floor = 10 ** (-210 / 20) * np.log(10)
    worst = 0.0
    for k in range(count):
        spectrum = dtft(x[k * hop:k * hop + length] * w, 0.0, 1 / fs, info["startFreq"], info["freqStep"], nf)
        want = 20 * np.log10(np.abs(spectrum) + floor) + 10
        worst = max(worst, np.max(np.abs(got[k] - want)))
    check("multi spectrum, %d spectra vs DTFT in dBm" % count, worst < 1e-3, "max abs %.2e dB" % worst)


def check_spectrogram():
    fs, n, m, g = 1e6, 4000, 512, 7
    x = rng_signal(n, 31)
    got, info = run_probe("spectrogram", x, sampleRate=fs, rbw=1e4, shape=7, numFreqPoints=m,
                          startFreq=-fs / 2, stopFreq=fs / 2 - fs / m, timeStep=g)
    f, rows = int(info["windowLength"]), int(info["rows"])
    got = got.reshape(rows, m)
    _, _, z = signal.stft(x, fs, window=ref_window(7, f), nperseg=f, noverlap=f - g, nfft=m,
                          return_onesided=False, boundary=None, padded=False, scaling="spectrum")
    want = np.fft.fftshift(z, axes=0).T
    ok_shape = want.shape == got.shape
    err = np.max(np.abs(got - want)) / np.max(np.abs(want)) if ok_shape else np.inf
    check("spectrogram (f %d, g %d, %d rows) vs stft" % (f, g, rows), ok_shape and err < 3e-5,
          "rel of max %.2e" % err)
    first = info["firstRowTime"]
    check("spectrogram row times", first == (f // 2) / fs and info["lastRowTime"] == first + (rows - 1) * g / fs,
          "first %.9g" % first)


# ---------------------------------------------------------------- band power

def nearest(v):
    """Nearest whole number, halves away from zero."""
    return int(np.floor(abs(v) + 0.5) * np.sign(v))


def band_sum(spectrum, t, d, centre, width):
    n = len(spectrum)
    i0 = nearest((centre - width / 2 - t) / d)
    i0 = 0 if i0 < 0 else (n - 1 if i0 >= n else i0)
    i1 = nearest((centre + width / 2 - t) / d)
    if i1 < i0:
        i1 = i0 + 1
    i1 = min(i1, n - 1)
    return np.sum(spectrum[i0:i1 + 1].astype(np.float64))


def check_band_power():
    rng = np.random.default_rng(41)
    spectrum = rng.uniform(0.5, 1.5, 801).astype(np.float32) * 1e-6
    t, d, enbw = -4e5, 1000.0, 2430.0
    c = t + (len(spectrum) - 1) * d / 2
    bands = [(0.0, 1e5), (-3.1e5, 2.25e4), (1e5, 1e3), (-9e5, 5e3), (3e5, 5e5)]
    worst = 0.0
    for offset, bw in bands:
        _, info = run_probe("pib", spectrum, dtype=np.float32, out_dtype=np.float32, startFreq=t, freqStep=d,
                            noiseBW=enbw, offset=offset, bandwidth=bw)
        want = band_sum(spectrum, t, d, c + offset, bw) * d / enbw
        worst = max(worst, abs(info["powerW"] - want) / want)
    check("power in band, %d bands vs numpy sums" % len(bands), worst < 1e-5, "rel %.2e" % worst)

    _, info = run_probe("acpr", spectrum, dtype=np.float32, out_dtype=np.float32, startFreq=t, freqStep=d, noiseBW=enbw,
                        centerOffset=2e4, centerBW=5e4, adjOffset=6e4, adjBW=4e4, relative=1)
    ref = c + 2e4
    centre = band_sum(spectrum, t, d, ref, 5e4) * d / enbw
    lower = band_sum(spectrum, t, d, ref - 6e4, 4e4) * d / enbw
    upper = band_sum(spectrum, t, d, ref + 6e4, 4e4) * d / enbw
    err = max(abs(info["centerPower"] / centre - 1), abs(info["lowerRatio"] / (lower / centre) - 1),
              abs(info["upperRatio"] / (upper / centre) - 1))
    check("ACPR relative placement vs numpy sums", err < 1e-5, "rel %.2e" % err)


def main():
    global PROBE, WORK
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    PROBE = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        WORK = work
        for step in (check_fft, check_czt, check_windows, check_avg_spectrum, check_multi_spectrum,
                     check_spectrogram, check_band_power):
            step()
    if FAILURES:
        print("%d cross-check(s) failed" % len(FAILURES))
        return 1
    print("all cross-checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
