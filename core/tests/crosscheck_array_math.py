#!/usr/bin/python3
"""Compares CKArrayMath with numpy: the phase, its unwrapping and the
derivative of the unwrapped phase over a long block, the level in
dBm, the complex product and the two rounding conversions. Every routine runs
in the array_math_probe program on raw little-endian files; the references
are computed here in double precision.

Usage: crosscheck_array_math.py PATH_TO_ARRAY_MATH_PROBE
Exits non-zero when any comparison fails.
"""

import os
import subprocess
import sys
import tempfile

import numpy as np

PROBE = None
WORK = None
FAILURES = []
# Long enough for every vector width and an uneven tail.
N = 65536 + 13


def run_probe(routine, data, out_dtype):
    in_path = os.path.join(WORK, "in.bin")
    out_path = os.path.join(WORK, "out.bin")
    np.ascontiguousarray(data).tofile(in_path)
    done = subprocess.run([PROBE, routine, in_path, out_path], capture_output=True, text=True)
    if done.returncode != 0:
        raise RuntimeError("%s failed: %s%s" % (routine, done.stdout, done.stderr))
    return np.fromfile(out_path, dtype=out_dtype)


def check(name, ok, detail):
    print("%-48s %s  %s" % (name, "ok  " if ok else "FAIL", detail))
    if not ok:
        FAILURES.append(name)


def wrapped(degrees):
    return (degrees + 180.0) % 360.0 - 180.0


def phases_away_from_half_turns(rng, n):
    """Raw phases in degrees: a random walk whose steps often cross the cut,
    with no step between neighbours within 0.1 degree of +-180, where the
    float and the double step tests may legitimately differ."""
    raw = wrapped(np.cumsum(rng.uniform(-250.0, 250.0, n)))
    while True:
        near = np.flatnonzero(np.abs(np.abs(np.diff(raw)) - 180.0) < 0.1) + 1
        if near.size == 0:
            return raw
        raw[near] = wrapped(raw[near] + 1.0)


def check_phase_and_unwrap(rng):
    raw = phases_away_from_half_turns(rng, N)
    z = (rng.uniform(0.1, 3.0, N) * np.exp(1j * np.radians(raw))).astype(np.complex64)

    phase = run_probe("phase", z, np.float32).astype(np.float64)
    want = np.degrees(np.angle(z.astype(np.complex128)))
    err = np.abs(wrapped(phase - want)).max()
    check("PhaseDeg against np.angle", err < 3e-5, "max error %.2e deg" % err)

    unwrapped = run_probe("unwrap", z, np.float32).astype(np.float64)
    want = np.unwrap(phase, period=360)
    turns = np.rint((unwrapped - phase) / 360.0)
    want_turns = np.rint((want - phase) / 360.0)
    wrong = np.count_nonzero(turns != want_turns)
    check("UnwrapPhaseDeg turns against np.unwrap", wrong == 0,
          "%d of %d samples differ, %d turns in all" % (wrong, N, int(np.abs(np.diff(want_turns)).sum())))
    err = np.abs(unwrapped - want).max()
    tol = 2.0 * np.spacing(np.float32(np.abs(want).max()))
    check("UnwrapPhaseDeg values against np.unwrap", err <= tol, "max error %.2e deg" % err)


def check_deriv_on_a_long_block(rng):
    """A 100 kHz tone at 1 MHz over 2^22 samples: late in the block the
    unwrapped phase reaches 1.5e8 degrees, where a float keeps no fraction."""
    n = 1 << 22
    fs = 1e6
    start = rng.uniform(-180.0, 180.0)
    z = np.exp(1j * np.radians(start + 36.0 * np.arange(n))).astype(np.complex64)
    got = run_probe("deriv", z, np.float32).astype(np.float64)
    want = np.diff(np.unwrap(np.angle(z.astype(np.complex128)))) * fs / (2.0 * np.pi)
    want = np.append(want, want[-1])
    err = np.abs(got - want).max()
    check("DerivUnwrapPhaseDeg over 2^22 samples", err < 1.0, "max error %.3g Hz" % err)


def check_level(rng):
    z = (rng.standard_normal(N) + 1j * rng.standard_normal(N)) * np.exp(rng.uniform(-12.0, 4.0, N))
    z[:7] = [0, 1, 1j, -3 + 4j, 1e-12, 1e-30, 1e15]
    z = z.astype(np.complex64)
    dbm = run_probe("logmag", z, np.float32).astype(np.float64)
    offset = 10.0 ** ((-200.0 - 10.0) / 20.0) * np.log(10.0)
    want = 20.0 * np.log10(np.abs(z.astype(np.complex128)) + offset) + 10.0
    err = np.abs(dbm - want).max()
    check("LogMagdBm against 20 log10(|z| + floor) + 10", err < 1e-4, "max error %.2e dB" % err)


def check_product(rng):
    a = (rng.standard_normal(N) + 1j * rng.standard_normal(N)).astype(np.complex64)
    b = (rng.standard_normal(N) + 1j * rng.standard_normal(N)).astype(np.complex64)
    got = run_probe("product", np.concatenate([a, b]), np.complex64).astype(np.complex128)
    want = a.astype(np.complex128) * b.astype(np.complex128)
    # Each part is two products and a sum, each rounded to float once.
    scale = np.abs(a).astype(np.float64) * np.abs(b)
    err = (np.abs(got - want) / scale).max()
    check("ArrayMult against the double product", err < 4 * 2.0**-24, "max error %.2e of |a||b|" % err)


def check_conversions(rng):
    x = np.round(rng.uniform(-40000.0, 40000.0, N)) + rng.choice([0.0, 0.5, -0.5, 0.25, 0.75], N)
    x[:8] = [np.nan, np.inf, -np.inf, 32767.5, -32768.5, 2.5, -2.5, 3.5]
    shorts = run_probe("toshort", x.astype(np.float32), np.int16)
    x32 = x.astype(np.float32).astype(np.float64)
    want = np.where(np.isnan(x32), 0, np.clip(np.rint(x32), -32768, 32767)).astype(np.int16)
    wrong = np.count_nonzero(shorts != want)
    check("float to int16 against np.rint and clip", wrong == 0, "%d of %d differ" % (wrong, N))

    y = np.round(rng.uniform(-3e9, 3e9, N)) + rng.choice([0.0, 0.5, -0.5, 0.25], N)
    y[:8] = [np.nan, np.inf, -np.inf, 2147483647.5, -2147483648.5, 2.5, -2.5, 1e300]
    ints = run_probe("toint", y, np.int32)
    want = np.where(np.isnan(y), 0, np.clip(np.rint(y), -2147483648, 2147483647)).astype(np.int32)
    wrong = np.count_nonzero(ints != want)
    check("double to int32 against np.rint and clip", wrong == 0, "%d of %d differ" % (wrong, N))


def main():
    global PROBE, WORK
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    PROBE = sys.argv[1]
    rng = np.random.default_rng(20240611)
    with tempfile.TemporaryDirectory() as work:
        WORK = work
        for step in (check_phase_and_unwrap, check_deriv_on_a_long_block, check_level, check_product, check_conversions):
            step(rng)
    if FAILURES:
        print("%d cross-check(s) failed" % len(FAILURES))
        return 1
    print("all cross-checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
