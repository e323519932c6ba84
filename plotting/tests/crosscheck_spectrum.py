#!/usr/bin/python3
"""Compares the spectrum window's trace, ACPR and power-in-band read-outs with
numpy. The window runs in the spectrum_probe program on raw complex64 blocks;
the reference is computed here in double precision: each segment windowed
(Gaussian 100 dB, unit mean) and transformed by a direct DFT onto the
window's grid, the powers averaged, then the band sums with the nearest-point
index rules and the running averages of the measurements.

Usage: crosscheck_spectrum.py PATH_TO_SPECTRUM_PROBE
Exits non-zero when any comparison fails.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "dsp", "tests"))
from crosscheck_dsp import band_sum, ref_window  # noqa: E402

PROBE = None
WORK = None
FAILURES = []
FS = 10e6
CENTRE = 2.4e9
SPAN = 8e6
N = 20000


def check(name, ok, detail):
    print("%-64s %s  %s" % (name, "ok  " if ok else "FAIL", detail))
    if not ok:
        FAILURES.append(name)


def run_probe(blocks, **params):
    """Feeds the blocks; returns (last trace in dBm, key=value figures, read-outs as (row, x, text))."""
    in_path = os.path.join(WORK, "in.bin")
    out_path = os.path.join(WORK, "out.bin")
    np.concatenate(blocks).astype("<c8").tofile(in_path)
    args = [PROBE, "in=" + in_path, "out=" + out_path, "blocks=%d" % len(blocks), "sampleRate=%r" % FS,
            "centerFreq=%r" % CENTRE, "span=%r" % SPAN] + ["%s=%r" % kv for kv in params.items()]
    done = subprocess.run(args, capture_output=True, text=True)
    # Anything on the error stream but Qt's note on its runtime folder is an error shown by the window.
    errors = [line for line in done.stderr.splitlines() if not line.startswith("QStandardPaths")]
    if done.returncode != 0 or errors:
        raise RuntimeError("%s failed: %s%s" % (" ".join(args), done.stdout, done.stderr))
    info, readouts = {}, []
    for line in done.stdout.splitlines():
        key, value = line.split("=", 1)
        if key == "readout":
            row, x, text = value.split("|", 2)
            readouts.append((int(row), int(x), text))
        else:
            info[key] = float(value)
    return np.fromfile(out_path, dtype="<f4"), info, readouts


def signal_block(seed):
    """Noise about -73 dBm per point with tones at 0 dBm, -30 dBm and -50 dBm."""
    rng = np.random.default_rng(seed)
    t = np.arange(N) / FS
    x = (rng.standard_normal(N) + 1j * rng.standard_normal(N)) * 1e-3 / np.sqrt(2)
    x += 10 ** (-10 / 20) * np.exp(2j * np.pi * 0.1e6 * t)
    x += 10 ** (-40 / 20) * np.exp(2j * np.pi * 1.3e6 * t + 0.4)
    x += 10 ** (-60 / 20) * np.exp(2j * np.pi * -2.45e6 * t + 1.1)
    return x.astype(np.complex64).astype(np.complex128)


def reference_power(x, info, nfreq):
    """The averaged spectrum in watts on the window's grid (relative frequencies)."""
    length, hop, count = int(info["len"]), int(info["hop"]), int(info["numAvgs"])
    start = info["startFreq"] - CENTRE
    # One direct DFT (as dtft) of all the windowed segments at once.
    f = start + info["freqStep"] * np.arange(nfreq)
    dft = np.exp(-2j * np.pi * np.outer(f, np.arange(length) / FS)) / length
    segments = np.stack([x[k * hop:k * hop + length] for k in range(count)], axis=1) * ref_window(8, length)[:, None]
    return np.sum(np.abs(dft @ segments) ** 2, axis=1) / (count * 100)


def dbm(watts):
    return np.where(watts > 0, 10 * np.log10(np.maximum(watts, 1e-300)) + 30, -200.0)


def check_trace():
    x = signal_block(1)
    got, info, _ = run_probe([x])
    want = dbm(reference_power(x, info, len(got)))
    shown = want > -100
    err = np.max(np.abs(got[shown] - want[shown]))
    check("trace of 501 points vs windowed DFT averages (%d segments)" % info["numAvgs"],
          len(got) == 501 and err < 0.01 and info["startFreq"] == CENTRE - SPAN / 2,
          "max abs %.2e dB over %d points above -100 dBm" % (err, np.count_nonzero(shown)))


def running_average(values, num_avgs):
    """The measurements' running average: weights 1, 1/2, .. 1/numAvgs, then 1/numAvgs."""
    avg = 0.0
    for i, v in enumerate(values):
        k = min(i + 1, num_avgs)
        avg = v if k == 1 else (k - 1) / k * avg + v / k
    return avg


def readout_values(readouts, row):
    return [float(text.split()[0]) for r, _, text in readouts if r == row and text.split()[0][0] in "-0123456789"]


def check_acpr():
    blocks = [signal_block(10 + k) for k in range(5)]
    bands = dict(centerOffset=0.1e6, centerBW=0.5e6, relative=1, adjOffset=1.2e6, adjBW=0.4e6, adj2On=1,
                 adj2Offset=2.35e6, adj2BW=0.3e6, extraOn=1, extraOffset=3e6, extraBW=1e5)
    _, info, readouts = run_probe(blocks, measurement=1, numAvgs=3, **bands)
    grid = {}
    for x in blocks:
        p = reference_power(x, info, 501)
        t, d = info["startFreq"], info["freqStep"]
        ref = t + 250 * d + bands["centerOffset"]
        scale = d / info["noiseBW"]

        def power(c, bw):
            return band_sum(p, t, d, c, bw) * scale

        values = dict(center=power(ref, bands["centerBW"]), lower=power(ref - bands["adjOffset"], bands["adjBW"]),
                      upper=power(ref + bands["adjOffset"], bands["adjBW"]),
                      lower2=power(ref - bands["adj2Offset"], bands["adj2BW"]),
                      upper2=power(ref + bands["adj2Offset"], bands["adj2BW"]),
                      extra=power(ref + bands["extraOffset"], bands["extraBW"]))
        for key in ("lower", "upper", "lower2", "upper2", "extra"):
            values[key + "Ratio"] = values[key] / values["center"]
        for key, value in values.items():
            grid.setdefault(key, []).append(value)
    want = {key: running_average(v, 3) for key, v in grid.items()}
    pairs = [("avgCenterPower", "center"), ("avgLowerPower", "lower"), ("avgUpperPower", "upper"),
             ("avgLower2Power", "lower2"), ("avgUpper2Power", "upper2"), ("avgExtraPower", "extra"),
             ("lowerRatio", "lowerRatio"), ("upperRatio", "upperRatio"), ("lower2Ratio", "lower2Ratio"),
             ("upper2Ratio", "upper2Ratio"), ("extraRatio", "extraRatio")]
    err = max(abs(info[k] / want[r] - 1) for k, r in pairs)
    check("ACPR powers and ratios over 5 blocks, 3 averages, vs numpy sums", err < 1e-4, "max rel %.2e" % err)

    # Read-outs: powers under Center, Lower, Upper, Lower2, Upper2; ratios under the four side bands.
    powers = [10 * np.log10(want[k]) + 30 for k in ("center", "lower", "upper", "lower2", "upper2")]
    ratios = [10 * np.log10(want[k + "Ratio"]) for k in ("lower", "upper", "lower2", "upper2")]
    got_powers, got_ratios = readout_values(readouts, 17), readout_values(readouts, 3)
    headings = [text for row, _, text in readouts if row == 31]
    ok = (headings == ["Center", "Lower", "Upper", "Lower2", "Upper2"] and len(got_powers) == 5
          and len(got_ratios) == 4
          and max(abs(np.array(got_powers) - powers)) <= 0.051 and max(abs(np.array(got_ratios) - ratios)) <= 0.051)
    check("ACPR read-outs in dBm and dB", ok, "powers %s, ratios %s" % (got_powers, got_ratios))


def check_power_in_band():
    blocks = [signal_block(20 + k) for k in range(3)]
    bands = dict(band0On=1, band0Offset=0.1e6, band0BW=0.6e6, band1On=1, band1Offset=-1.0e6, band1BW=2.0e6)
    _, info, readouts = run_probe(blocks, measurement=2, numAvgs=2, **bands)
    sums = {0: [], 1: []}
    for x in blocks:
        p = reference_power(x, info, 501)
        t, d = info["startFreq"], info["freqStep"]
        c = t + 250 * d
        for i in (0, 1):
            bw = bands["band%dBW" % i]
            sums[i].append(band_sum(p, t, d, c + bands["band%dOffset" % i], bw) * d / info["noiseBW"])
    want = [running_average(sums[i], 2) for i in (0, 1)]
    err = max(abs(info["band%dPowerW" % i] / want[i] - 1) for i in (0, 1))
    check("power in two bands over 3 blocks, 2 averages, vs numpy sums", err < 1e-4, "max rel %.2e" % err)

    got = readout_values(readouts, 3)
    want_dbm = [10 * np.log10(w) + 30 for w in want]
    ok = len(got) == 3 and max(abs(np.array(got[:2]) - want_dbm)) <= 0.051 and abs(got[2] - (got[0] - got[1])) < 0.11
    check("power-in-band read-outs and Delta", ok, "got %s, want %s" % (got, want_dbm))


def main():
    global PROBE, WORK
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    PROBE = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        WORK = work
        for step in (check_trace, check_acpr, check_power_in_band):
            step()
    if FAILURES:
        print("%d cross-check(s) failed" % len(FAILURES))
        return 1
    print("all cross-checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
