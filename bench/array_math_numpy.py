"""numpy doing the work of array_math_bench, run inside that benchmark's
process (embedded), on its arrays `z` (complex64), `x` (float32) and `s`
(int16 values as float32, converted here). Each callable writes into
preallocated outputs where numpy allows it and returns them; `output` gives
the result as float32 for the check made before timing.
"""

import numpy as np

w = z[::-1].copy()
s = s.astype(np.int16)
zout = np.empty(len(z), dtype=np.complex64)
fout = np.empty(len(z), dtype=np.float32)
sout = np.empty(len(z), dtype=np.int16)
offset = np.float32(10.0 ** -10.5 * np.log(10.0))


def case(run, output=None):
    run.output = output or run
    return run


def log_mag_dbm():
    np.abs(z, out=fout)
    np.add(fout, offset, out=fout)
    np.log10(fout, out=fout)
    np.multiply(fout, np.float32(20), out=fout)
    np.add(fout, np.float32(10), out=fout)
    return fout


def to_short():
    np.rint(x, out=fout)
    np.clip(fout, -32768, 32767, out=fout)
    sout[:] = fout
    return sout


def max_with_index():
    i = np.argmax(x)
    return x[i], i


def max_magnitude_with_index():
    np.abs(z, out=fout)
    i = np.argmax(fout)
    return fout[i], i


def first_non_finite():
    found = np.flatnonzero(~np.isfinite(z))
    return np.array([found[0] if len(found) else len(z)], np.float32)


cases = {
    "complex multiply": case(lambda: np.multiply(z, w, out=zout)),
    "magnitude": case(lambda: np.abs(z, out=fout)),
    "squared magnitude": case(lambda: np.add(np.square(z.real), np.square(z.imag), out=fout)),
    "LogMagdBm": case(log_mag_dbm),
    "phase": case(lambda: np.angle(z, deg=True)),
    "unwrapped phase": case(lambda: np.unwrap(np.angle(z, deg=True), period=360),
                            lambda: np.unwrap(np.angle(z, deg=True), period=360).astype(np.float32)),
    "float to int16": case(to_short, lambda: to_short().astype(np.float32)),
    "int16 to float": case(lambda: np.copyto(fout, s, casting="unsafe") or fout),
    "sum": case(lambda: np.sum(x, dtype=np.float64), lambda: np.array([np.sum(x, dtype=np.float64)], np.float32)),
    "max with index": case(max_with_index, lambda: np.array(max_with_index(), np.float32)),
    "max magnitude with index": case(max_magnitude_with_index,
                                     lambda: np.array(max_magnitude_with_index(), np.float32)),
    "first non-finite sample": case(first_non_finite),
}
