"""numpy/scipy doing the work of dsp_transforms_bench, run inside that
benchmark's process (embedded), on its block `x` (complex64) at rate `fs`.

Each *_case function returns the callable that is timed, with an `output`
attribute that gives its result in our layout and units for the check made
before timing. Everything is single precision, as ours is: scipy's chirp-z
transform keeps its chirps in double, so they are cast to complex64.
"""

import numpy as np
from scipy import signal


def gaussian(n, alpha):
    """Our Gaussian windows: symmetric, scaled to a mean of 1."""
    w = signal.windows.gaussian(n, std=(n - 1) / (2 * alpha))
    return (w / w.mean()).astype(np.float32)


def segments(data, length, hop, count):
    return np.lib.stride_tricks.sliding_window_view(data, length)[::hop][:count]


def zoom_fft(length, f1, f2, m):
    """scipy's zoom FFT onto m points from f1 to f2 inclusive, in single precision."""
    zoom = signal.ZoomFFT(length, [f1, f2], m, fs=fs, endpoint=True)
    for name in ("_Awk2", "_Fwk2", "_wk2"):
        setattr(zoom, name, getattr(zoom, name).astype(np.complex64))
    return zoom


def welch_case(length, hop, count, nfft, alpha):
    """The averaged spectrum on a DFT grid: welch over the same segments."""
    used = x[:length + (count - 1) * hop]
    w = gaussian(length, alpha)

    def run():
        return signal.welch(used, fs, window=w, nperseg=length, noverlap=length - hop, nfft=nfft,
                            detrend=False, return_onesided=False, scaling="spectrum")[1]
    # welch's grid stops one step short of the upper band edge that ours includes.
    run.output = lambda: (np.fft.fftshift(run()) / 100).astype(np.float32)
    return run


def zoom_average_case(length, hop, count, f1, f2, m, alpha):
    """The averaged spectrum on any grid: the zoom FFT of the windowed segments."""
    segs = segments(x, length, hop, count)
    w = gaussian(length, alpha)
    zoom = zoom_fft(length, f1, f2, m)
    scale = np.float32(1.0 / (length * length * 100.0))

    def run():
        spectra = zoom(segs * w)
        return (spectra.real ** 2 + spectra.imag ** 2).mean(axis=0) * scale
    run.output = run
    return run


def zoom_multi_case(length, hop, count, f1, f2, m, alpha):
    """The multiple spectrum: each segment's level in dBm (floor -200 dBm)."""
    segs = segments(x, length, hop, count)
    w = gaussian(length, alpha)
    zoom = zoom_fft(length, f1, f2, m)
    scale = np.float32(1.0 / length)
    offset = np.float32(10.0 ** (-210.0 / 20.0) * np.log(10.0))

    def run():
        return 20 * np.log10(np.abs(zoom(segs * w)) * scale + offset) + np.float32(10)
    run.output = run
    return run


def stft_case(n, length, step, nfft, rows, alpha):
    """The spectrogram on a DFT grid: stft with the same rows."""
    block = x[:n]
    w = gaussian(length, alpha)

    def run():
        return signal.stft(block, fs, window=w, nperseg=length, noverlap=length - step, nfft=nfft,
                           return_onesided=False, boundary=None, padded=False, scaling="spectrum")[2]
    run.output = lambda: np.ascontiguousarray(np.fft.fftshift(run(), axes=0).T[:rows])
    return run


def zoom_spectrogram_case(first, length, step, rows, f1, f2, m, alpha):
    """The spectrogram on any grid: the zoom FFT of every row's windowed samples."""
    segs = segments(x[first:], length, step, rows)
    w = gaussian(length, alpha)
    zoom = zoom_fft(length, f1, f2, m)
    scale = np.float32(1.0 / length)

    def run():
        return zoom(segs * w) * scale
    run.output = run
    return run
