"""numpy/scipy doing the work of dsp_chain_bench, run inside that
benchmark's process (embedded), on its block `x`, reference `r` and taps
(`low_pass`, `interp7`, `decim2`, float32), at rate `fs` with the shift
`shift`. Every filter is circular and centred, as ours are: the block is
wrapped round at both ends and the 'valid' part kept. Each callable returns
the same output as ours, in single precision, by the fastest of the usual
scipy ways measured here (decimation: overlap-add filtering then every
rate-th point, 6x faster than upfirdn on complex data; interpolation:
upfirdn on the real and imaginary parts, 2x faster than on complex data).
"""

import numpy as np
from scipy import signal


def wrapped(data, before, after):
    return np.concatenate([data[len(data) - before:], data, data[:after]])


def low_pass_circular(data, h):
    """y[i] = sum_k h[k] data[(i - c + k) mod n]: overlap-add convolution."""
    c = len(h) // 2
    return signal.oaconvolve(wrapped(data, c, c), h[::-1], mode="valid")


def decimate_circular(data, h, rate):
    """The same filter kept at every rate-th point."""
    return low_pass_circular(data, h)[::rate][:len(data) // rate]


def interpolate_circular(data, h, rate):
    """Zero-stuffing by rate and the filter scaled by rate (polyphase)."""
    c = len(h) // 2
    before = -(-c // rate)
    padded = wrapped(data, before, before + 1)
    taps = rate * h
    first = c + before * rate
    part = slice(first, first + len(data) * rate)
    y = signal.upfirdn(taps, padded.real, rate)[part] + 1j * signal.upfirdn(taps, padded.imag, rate)[part]
    return y.astype(np.complex64)


def correlate_normalised(data, ref):
    """Correlation coefficients: the sums over the windows' and the reference's energies."""
    sums = signal.correlate(data, ref, mode="valid", method="fft")
    power = np.concatenate([[0.0], np.cumsum(data.real.astype(np.float64) ** 2 + data.imag.astype(np.float64) ** 2)])
    windows = power[len(ref):] - power[:-len(ref)]
    ref_energy = float(np.vdot(ref, ref).real)
    return (sums / np.sqrt(ref_energy * windows)).astype(np.complex64)


def receive_chain():
    """Shift first (at the input rate), decimate by 2, low-pass at the new rate."""
    phase = 2 * np.pi * shift / fs * (np.arange(len(x)) + 1)
    shifted = x * np.exp(1j * phase).astype(np.complex64)
    return low_pass_circular(decimate_circular(shifted, decim2, 2), low_pass)


low_pass_case = lambda: low_pass_circular(x, low_pass)
interpolate_case = lambda: interpolate_circular(x, interp7, 7)
correlate_case = lambda: correlate_normalised(x, r)
