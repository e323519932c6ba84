#!/usr/bin/python3
"""Compares the image-plot models of vh_plotting with numpy references built
from the same rules: the spectrogram window's cells (its settings resolved,
the input range chosen, each row a windowed direct DFT on the frequency
grid) and the persistence image (a float32 port of the whole-image steps,
with the trace drawn cell by cell).

Usage: crosscheck_plot.py PATH_TO_PLOT_PROBE
Exits non-zero when any comparison fails.
"""

import math
import os
import subprocess
import sys
import tempfile

import numpy as np
from scipy import signal

PROBE = None
WORK = None
FAILURES = []

# Resolution bandwidth factor and Gaussian alpha of the window shapes used.
RBW_FACTOR = {1: 0.886, 6: 1.5, 7: 1.839, 8: 2.281}
GAUSS_ALPHA = {6: 2.78, 7: 3.46, 8: 4.3}


def run_probe(routine, data, **params):
    in_path = os.path.join(WORK, "in.bin")
    out_path = os.path.join(WORK, "out.bin")
    data.tofile(in_path)
    args = [PROBE, routine, "in=" + in_path, "out=" + out_path]
    args += ["%s=%r" % (k, float(v)) for k, v in params.items()]
    done = subprocess.run(args, capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s failed: %s%s" % (" ".join(args), done.stdout, done.stderr))
    info = {}
    for line in done.stdout.splitlines():
        key, value = line.split("=", 1)
        info[key] = float(value)
    return out_path, info


def check(name, ok, detail):
    print("%-64s %s  %s" % (name, "ok  " if ok else "FAIL", detail))
    if not ok:
        FAILURES.append(name)


def round_away(x):
    return int(math.floor(abs(x) + 0.5)) * (1 if x >= 0 else -1)


def window(shape, n):
    w = np.ones(n) if shape == 1 else signal.windows.gaussian(n, std=(n - 1) / (2 * GAUSS_ALPHA[shape]))
    return w / w.mean()


# ---------------------------------------------------------------- spectrogram

def spgm_reference(x, fs, rows, columns, is_complex=True, span=0.0, auto_freq=True, start_freq=-1e6,
                   stop_freq=1e6, auto_rbw=True, rbw=1e5, auto_time=True, time_range=1e-3, start_time=0.0,
                   shape=7, power_min=-100.0, power_max=0.0):
    """The spectrogram window's computation, written from its rules."""
    n_block = len(x)
    if auto_freq:
        if not is_complex:
            start_freq, stop_freq = 0.0, span if span > 0 else fs / 2
        elif span > 0:
            start_freq, stop_freq = -span / 2, span / 2
        else:
            start_freq, stop_freq = -fs / 2, fs / 2
    elif not stop_freq > start_freq:
        start_freq, stop_freq = -fs / 2, fs / 2
    if auto_rbw or not rbw > fs / n_block:
        rbw = fs / 400
    if auto_time or not (rows / fs <= time_range <= n_block / fs):
        time_range = n_block / fs
    length = int(RBW_FACTOR[shape] / rbw * fs + 0.5)
    half = (length + 1) // 2 if length % 2 == 0 else (length - 1) // 2
    r = rows - 1
    step = round_away(fs * time_range / r)
    extra = 1 if time_range > r * step / fs else 0
    n = r * (step + extra) + 2 * half + 1
    first = round_away(start_time * fs) - half
    padded = np.zeros(n, dtype=np.complex128)
    lo, hi = max(first, 0), min(first + n, n_block)
    if hi > lo:
        padded[lo - first:hi - first] = x[lo:hi]
    f = length if length % 2 == 1 else length + 1
    g = max(round_away(time_range * fs / r), 1)
    count = min((n - f) // g + 1, rows)
    w = window(shape, f)
    freqs = start_freq + (stop_freq - start_freq) / (columns - 1) * np.arange(columns)
    kernel = np.exp(-2j * np.pi * np.outer(np.arange(f) / fs, freqs)) / f
    segments = np.stack([padded[i * g:i * g + f] * w for i in range(count)])
    cells = segments @ kernel
    with np.errstate(divide="ignore"):
        dbm = 20 * np.log10(np.abs(cells)) + 10
    indices = np.rint(255 * np.clip((dbm - power_min) / (power_max - power_min), 0, 1))
    first_time = (first + f // 2) / fs
    return cells, indices, dict(windowLength=f, step=g, rows=count, startTime=first_time,
                       stopTime=first_time + (count - 1) * g / fs, startFreq=start_freq, stopFreq=stop_freq,
                       rbw=rbw, timeRange=time_range)


def check_spectrogram_case(name, x, fs, rows, columns, **settings):
    probe_args = dict(sampleRate=fs, rows=rows, columns=columns)
    keys = dict(is_complex="isComplex", span="span", auto_freq="autoFreq", start_freq="startFreq",
                stop_freq="stopFreq", auto_rbw="autoRBW", rbw="rbw", auto_time="autoTimeRange",
                time_range="timeRange", start_time="startTime", shape="shape", power_min="powerMin",
                power_max="powerMax")
    for key, value in settings.items():
        probe_args[keys[key]] = value
    path, info = run_probe("spgm", x.astype(np.complex64), **probe_args)
    want, want_indices, used = spgm_reference(x.astype(np.complex64).astype(np.complex128), fs, rows, columns,
                                              **settings)
    raw = np.fromfile(path, dtype=np.uint8)
    cells = raw.size // 9
    got = raw[:8 * cells].view("<c8").reshape(-1, columns)
    got_indices = raw[8 * cells:].reshape(-1, columns)
    same_grid = all(abs(info[k] - v) <= 1e-9 * max(1.0, abs(v)) for k, v in used.items())
    check("spectrogram %s: grid" % name, same_grid and got.shape == want.shape,
          "rows %d, window %d, step %d" % (used["rows"], used["windowLength"], used["step"]))
    if got.shape == want.shape:
        err = np.max(np.abs(got - want)) / np.max(np.abs(want))
        check("spectrogram %s: cells vs direct DFT" % name, err < 1e-4, "max error %.2e of the peak" % err)
        off = np.max(np.abs(got_indices.astype(int) - want_indices))
        check("spectrogram %s: colour indices" % name, off <= 1, "largest difference %d" % off)


def check_spectrogram():
    fs = 1e6
    n = 1 << 14
    t = np.arange(n)
    two_tones = np.where(t < n // 2, np.exp(-2j * np.pi * 2e5 * t / fs), np.exp(2j * np.pi * 1.5e5 * t / fs))
    check_spectrogram_case("two tones, automatic", two_tones, fs, 120, 200)
    rng = np.random.default_rng(7)
    noise = (rng.standard_normal(n) + 1j * rng.standard_normal(n)) * 0.1 + two_tones
    check_spectrogram_case("zoomed, manual", noise, fs, 90, 160, auto_freq=False, start_freq=-1e5, stop_freq=2e5,
                           auto_rbw=False, rbw=5e3, auto_time=False, time_range=4e-3, start_time=3e-3, shape=8,
                           power_min=-60.0, power_max=12.0)
    check_spectrogram_case("real block with a span", noise.real + 0j, fs, 100, 150, is_complex=False, span=3e5,
                           auto_rbw=False, rbw=8e3, shape=1)
    check_spectrogram_case("start time past the block", noise, fs, 60, 101, auto_time=False, time_range=5e-3,
                           start_time=14e-3, shape=6)


# ---------------------------------------------------------------- persistence

def persistence_reference(spectra, width, height, vmax, vmin, decay):
    """Whole-image steps per spectrum in float32, the trace drawn cell by cell."""
    f32 = np.float32
    p = np.zeros((height, width), dtype=f32)
    mask = np.zeros((height, width), dtype=bool)
    scale = f32(height - 1) / (f32(vmax) - f32(vmin))
    growth = f32(255) * f32(0.0066666668)
    for v in spectra:
        p = p - f32(decay)
        with np.errstate(invalid="ignore"):
            position = (v.astype(f32) - f32(vmin)) * scale + f32(0.5)
        position = np.where(np.isnan(position), f32(0), position)
        rows = np.rint(np.clip(position, f32(0), f32(height - 1))).astype(int)
        mask[:] = False
        for c in range(width - 1):
            mask[rows[c], c] = True
            m = abs(rows[c + 1] - rows[c])
            s = 1 if rows[c + 1] > rows[c] else -1
            if m == 0:
                mask[rows[c], c + 1] = True
                continue
            k, q, t = c, rows[c], 2 - m
            for _ in range(m):
                if t >= 0:
                    k, t = c + 1, t - 2 * m + 2
                else:
                    t = t + 2
                q += s
                mask[q, k] = True
        p = p + mask.astype(f32) * ((f32(1) - p / f32(255)) * growth)
        p = np.clip(p, f32(0), f32(255))
    return p, np.rint(p).astype(np.int16), mask


DECAYS = {0: 0.0, 1: 1 / 35, 2: 1 / 15, 3: 1 / 6}


def check_persistence_case(name, spectra, height, vmax, vmin, kind):
    spectra = np.asarray(spectra, dtype=np.float32)
    width = spectra.shape[1]
    path, _ = run_probe("pers", spectra, width=width, height=height, max=vmax, min=vmin, type=kind)
    raw = np.fromfile(path, dtype=np.uint8)
    cells = width * height
    got_p = raw[:4 * cells].view("<f4").reshape(height, width)
    got_counts = raw[4 * cells:6 * cells].view("<i2").reshape(height, width)
    got_pixels = raw[6 * cells:10 * cells].view("<u4").reshape(height, width)
    want_p, want_counts, mask = persistence_reference(spectra, width, height, vmax, vmin,
                                                      np.float32(DECAYS[kind]))
    err = np.max(np.abs(got_p - want_p))
    check("persistence %s: values" % name, err <= 1e-6, "max error %.2e" % err)
    check("persistence %s: counts" % name, np.array_equal(got_counts, want_counts),
          "%d differ" % np.count_nonzero(got_counts != want_counts))
    check("persistence %s: last trace in yellow" % name, np.array_equal(got_pixels == 0xFFFFFF00, mask),
          "%d cells marked" % np.count_nonzero(mask))


def check_persistence():
    rng = np.random.default_rng(3)
    noisy = rng.normal(-70, 15, (60, 97)).astype(np.float32)
    noisy[5, 10] = np.nan
    noisy[7, 20] = np.inf
    noisy[9, 30] = -np.inf
    for kind in range(4):
        check_persistence_case("noisy spectra, type %d" % kind, noisy, 61, -20.0, -100.0, kind)
    # Edges: 11 rows over 0 .. 10 dBm, one row per dB.
    edges = [
        [4, 4, 4, 4, 4, 4],            # flat: one row
        [0.8, 5.8, -1, 20, 3.5, 3.2],  # climbs and falls; beyond both ends; between rows
        [2, 3, 2, 3, 2, 3],            # exactly on rows: halves to even
        [-50, -50, 50, 50, -50, 50],   # clipped jumps across the whole height
    ]
    for kind in (0, 2):
        check_persistence_case("edge spectra, type %d" % kind, edges * 5, 11, 10.0, 0.0, kind)


def main():
    global PROBE, WORK
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    PROBE = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        WORK = work
        check_spectrogram()
        check_persistence()
    if FAILURES:
        print("%d cross-check(s) failed" % len(FAILURES))
        return 1
    print("all cross-checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
