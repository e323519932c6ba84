#!/usr/bin/python3
"""Compares the filters, rate changers, resampling, shifts, noise and
correlation of vh_dsp with numpy/scipy, through the dsp_probe program and
the helpers of crosscheck_dsp.py.

Usage: crosscheck_chain.py PATH_TO_DSP_PROBE
Exits non-zero when any comparison fails.
"""

import os
import sys
import tempfile

import numpy as np
from scipy import signal

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crosscheck_dsp as harness  # noqa: E402

from crosscheck_dsp import check, rng_signal, run_probe  # noqa: E402

LOW_PASS_TYPES = list(range(2, 21)) + list(range(22, 41, 2))


def taps_of(table, factor):
    taps, _ = run_probe("taps", out_dtype=np.float32, table=table, factor=factor)
    return taps.astype(np.float64)


def circular_filter(x, h):
    """y[i] = sum_k h[k] x[(i - c + k) mod n] by FFT, for any n (taps may wrap)."""
    n, c = len(x), len(h) // 2
    g = np.zeros(n)
    for k, v in enumerate(h):
        g[(c - k) % n] += v
    return np.fft.ifft(np.fft.fft(x) * np.fft.fft(g))


def max_rel(got, want):
    return np.max(np.abs(got - want)) / np.max(np.abs(want))


def trig_interpolate(x, times, fs):
    """The periodic band-limited interpolant of x (n samples at fs) at the
    given times, I and Q each as a real signal: the n-point DFT with bins k
    and n - k folded into one-sided bins (0 and, for even n, n / 2 once)."""
    n = len(x)
    out = np.zeros(len(times), dtype=complex)
    for part, unit in ((x.real, 1), (x.imag, 1j)):
        spectrum = np.fft.fft(part) / n
        k = np.arange(n // 2 + 1)
        weight = np.full(len(k), 2.0)
        weight[0] = 1.0
        if n % 2 == 0:
            weight[-1] = 1.0
        phases = np.exp(2j * np.pi * np.outer(times * fs / n, k))
        out += unit * (phases @ (weight * spectrum[: n // 2 + 1])).real
    return out


def check_filter_tables():
    worst = {"interpolate": [0, 1e9], "decimate": [0, 1e9], "lowpass": [0, 1e9]}
    asym = 0.0
    dc = 0.0
    tables = [("interpolate", f, 0.4 / f, 0.6 / f) for f in (2, 3, 5, 7)]
    tables += [("decimate", f, 0.4 / f, 0.6 / f) for f in (2, 3, 5, 7)]
    tables += [("lowpass", t, t / 100.0, (t + 2) / 100.0) for t in LOW_PASS_TYPES]
    for name, factor, pass_edge, stop_edge in tables:
        h = taps_of(name, factor)
        asym = max(asym, np.max(np.abs(h - h[::-1])))
        dc = max(dc, abs(h.sum() - 1))
        w, response = signal.freqz(h, worN=65536, fs=1.0)
        gain = np.abs(response)
        ripple = np.max(np.abs(20 * np.log10(gain[w <= pass_edge])))
        stop = -20 * np.log10(np.max(gain[w >= stop_edge]))
        worst[name][0] = max(worst[name][0], ripple)
        worst[name][1] = min(worst[name][1], stop)
    check("filter tables symmetric, DC gain 1 within 1e-4", asym == 0 and dc <= 1e-4,
          "asym %.1e, |sum-1| %.1e" % (asym, dc))
    # Flatness: the largest deviation from 0 dB over the pass band.
    for name, ripple_max, stop_min in (("interpolate", 0.001, 88), ("decimate", 0.001, 78), ("lowpass", 0.0022, 78.8)):
        ripple, stop = worst[name]
        check("%s tables: pass band and stop band via freqz" % name, ripple <= ripple_max and stop >= stop_min,
              "worst deviation %.5f dB (<= %g), worst stop band %.2f dB (>= %g)" % (ripple, ripple_max, stop, stop_min))


def check_fir():
    worst = 0.0
    for table, factor, n in (("lowpass", 2, 1000), ("lowpass", 20, 32), ("lowpass", 40, 65536),
                             ("decimate", 7, 999), ("interpolate", 3, 77)):
        x = rng_signal(n, n)
        got, _ = run_probe("fir", x, table=table, factor=factor)
        worst = max(worst, max_rel(got, circular_filter(x, taps_of(table, factor))))
    check("circular FIR vs FFT circular convolution, same taps", worst < 1e-5, "max rel %.2e" % worst)

    worst = 0.0
    for factor, n in ((2, 1001), (7, 5000), (3, 10)):
        x = rng_signal(n, factor)
        got, _ = run_probe("fir", x, table="decimate", factor=factor, R=factor)
        want = circular_filter(x, taps_of("decimate", factor))[::factor][: n // factor]
        worst = max(worst, max_rel(got, want))
    check("decimating FIR vs circular convolution, every R-th point", worst < 1e-5, "max rel %.2e" % worst)


def check_rate_changers():
    fs, n = 1e6, 1000
    worst = 0.0
    for L in (2, 3, 5, 7):
        x = rng_signal(n, L)
        got, _ = run_probe("interpolate", x, sampleRate=fs, L=L)
        stuffed = np.zeros(n * L, dtype=complex)
        stuffed[::L] = L * x
        worst = max(worst, max_rel(got, circular_filter(stuffed, taps_of("interpolate", L))))
    check("interpolation stage vs zero-stuffing and circular filter", worst < 1e-5, "max rel %.2e" % worst)

    # A tone inside 0.4 of the input rate, on a bin: scipy's FFT resampling
    # is the ideal answer; the difference is the tables' ripple.
    worst = 0.0
    for L in (2, 6, 7):
        x = np.exp(2j * np.pi * 0.3 * np.arange(n))
        got, _ = run_probe("interpolate", x, sampleRate=fs, L=L)
        worst = max(worst, max_rel(got, signal.resample(x, n * L)))
    check("interpolated in-band tone vs scipy.signal.resample", worst < 1e-3, "max rel %.2e" % worst)

    worst = 0.0
    for R in (2, 4, 35):
        x = np.exp(2j * np.pi * (0.3 / R) * np.arange(7000))
        got, _ = run_probe("decimate", x, sampleRate=fs, R=R)
        worst = max(worst, max_rel(got, x[::R][: 7000 // R]))
    check("decimated in-band tone vs the ideal tone", worst < 1e-3, "max rel %.2e" % worst)


def check_resampling():
    fs = 1e6
    worst = 0.0
    for n, m in ((1000, 1500), (1024, 3000), (2000, 2000)):
        x = rng_signal(n, n)
        got, _ = run_probe("resample", x, sampleRate=fs, outRate=fs * m / n)
        want = signal.resample(x.real, m) + 1j * signal.resample(x.imag, m)
        worst = max(worst, max_rel(got, want))
    check("resampling, even lengths, vs scipy.signal.resample", worst < 5e-5, "max rel %.2e" % worst)

    worst = 0.0
    for n, m in ((1001, 1500), (999, 999), (75, 40)):
        x = rng_signal(n, n)
        got, _ = run_probe("resample", x, sampleRate=fs, outRate=fs * m / n)
        worst = max(worst, max_rel(got, trig_interpolate(x, np.arange(m) / (fs * m / n), fs)))
    check("resampling, odd lengths, vs direct trigonometric interpolation", worst < 5e-5, "max rel %.2e" % worst)


def check_shifts():
    fs = 1e6
    worst = 0.0
    for n, k in ((1000, 1), (1001, 17), (64, -5)):
        x = rng_signal(n, k + n)
        got, _ = run_probe("timeshift", x, sampleRate=fs, shift=k / fs)
        worst = max(worst, max_rel(got, np.roll(x, k)))
    check("whole-sample time shift vs numpy.roll", worst < 5e-5, "max rel %.2e" % worst)

    worst = 0.0
    for n, shift in ((1000, 0.37e-6), (1001, 12.5e-6)):
        x = rng_signal(n, n)
        got, _ = run_probe("timeshift", x, sampleRate=fs, shift=shift)
        worst = max(worst, max_rel(got, trig_interpolate(x, np.arange(n) / fs - shift, fs)))
    check("fractional time shift vs direct trigonometric interpolation", worst < 5e-5, "max rel %.2e" % worst)

    n, f = 100003, 123456.789
    x = rng_signal(n, 7)
    got, info = run_probe("freqshift", x, sampleRate=fs, shift=f)
    want = x * np.exp(2j * np.pi * f * (np.arange(n) + 1) / fs)
    err = np.max(np.abs(got - want)) / np.max(np.abs(x))
    check("frequency shift vs x exp(j 2 pi f (i + 1) / fs)", err < 2e-6 and info["centerFreq"] == -f,
          "max err %.2e of max |x|" % err)


def check_correlation():
    # A burst three times the reference in noise 20 dB below it. (Far weaker
    # noise next to a strong burst is limited by single-precision FFT
    # rounding, as in any float FFT correlator; the peak stays exact.)
    worst, peaks_ok = 0.0, True
    for n, m, delay in ((8192, 1000, 5000), (70000, 300, 123), (3000, 3000, 0)):
        r = rng_signal(m, m)
        x = 0.3 * rng_signal(n, n + 1)
        x[delay: delay + m] += 3 * r
        harness_ref = os.path.join(harness.WORK, "ref.bin")
        r.astype(np.complex64).tofile(harness_ref)
        got, info = run_probe("correlate", x, ref=harness_ref)
        x32, r32 = x.astype(np.complex64).astype(complex), r.astype(np.complex64).astype(complex)
        sums = np.correlate(x32, r32, "valid")
        energies = np.convolve(np.abs(x32) ** 2, np.ones(m), "valid")
        want = sums / np.sqrt(np.sum(np.abs(r32) ** 2) * energies)
        worst = max(worst, np.max(np.abs(np.abs(got) - np.abs(want))))
        peaks_ok &= int(info["peakIndex"]) == int(np.argmax(np.abs(want))) == delay
    check("correlation vs numpy.correlate with window energies", worst < 1e-5 and peaks_ok,
          "max |c| diff %.2e, peaks %s" % (worst, "exact" if peaks_ok else "WRONG"))

    # A burst inside exact zeros: the silent windows give 0, the peak is the burst.
    r = rng_signal(1000, 3)
    x = np.zeros(1 << 16, dtype=complex)
    x[40000:41000] = 3 * r
    harness_ref = os.path.join(harness.WORK, "ref.bin")
    r.astype(np.complex64).tofile(harness_ref)
    got, info = run_probe("correlate", x, ref=harness_ref)
    check("correlation of a burst in exact zeros", int(info["peakIndex"]) == 40000 and abs(abs(got[40000]) - 1) < 1e-5
          and np.max(np.abs(got[41000:])) == 0, "peak %d |c| %.6f" % (info["peakIndex"], abs(got[40000])))


def check_noise():
    n, fs, level = 1 << 20, 1e6, -100.0
    got, _ = run_probe("noise", n=n, sampleRate=fs, level=level)
    sigma2 = 10 ** ((level - 30) / 10) * 100 * fs * 0.5
    var_i, var_q = np.var(got.real), np.var(got.imag)
    corr = np.corrcoef(got.real, got.imag)[0, 1]
    dbm = 10 * np.log10(np.mean(np.abs(got.astype(complex)) ** 2) / 100) + 30
    ok = abs(var_i / sigma2 - 1) < 0.01 and abs(var_q / sigma2 - 1) < 0.01 and abs(corr) < 0.01 and abs(dbm + 40) < 0.05
    check("noise moments at -100 dBm/Hz, 1 MHz", ok,
          "var I/Q %.4f %.4f of sigma^2, corr %.4f, %.3f dBm" % (var_i / sigma2, var_q / sigma2, corr, dbm))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    harness.PROBE = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        harness.WORK = work
        for step in (check_filter_tables, check_fir, check_rate_changers, check_resampling, check_shifts,
                     check_correlation, check_noise):
            step()
    if harness.FAILURES:
        print("%d cross-check(s) failed" % len(harness.FAILURES))
        return 1
    print("all cross-checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
