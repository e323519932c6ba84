#!/usr/bin/python3
"""The tone the program transmitted, received and plotted, against numpy.

Usage: tone_peak.py TONE.iqbin RECEIVED.iqbin SPECTRUM.txt

TONE.iqbin is the file the program transmits, RECEIVED.iqbin the receive
block its time-domain window saved, SPECTRUM.txt the trace its spectrum
window saved (a header line, then frequency and level separated by tabs).
The tone's frequency comes from the transmitted file; the received block's
spectrum and the saved trace must peak there, each within its own frequency
step. Prints the frequencies; exits non-zero when one is off.
"""

import sys

import numpy as np


def read_iqbin(path):
    """The samples, sample rate and centre frequency of an .iqbin file."""
    version, count = np.fromfile(path, dtype="<i4", count=2)
    rate, _, centre = np.fromfile(path, dtype="<f8", count=3, offset=8)
    data = 32 + (1024 if version == 2 else 0)
    iq = np.fromfile(path, dtype="<f4", count=2 * count, offset=data).astype(np.float64)
    return iq[0::2] + 1j * iq[1::2], rate, centre


def peak_offset(samples, rate):
    """The frequency (from the centre) of the strongest line, and the step of the transform."""
    spectrum = np.abs(np.fft.fft(samples * np.hanning(len(samples))))
    freqs = np.fft.fftfreq(len(samples), 1.0 / rate)
    return freqs[np.argmax(spectrum)], rate / len(samples)


def read_trace(path):
    """The frequencies and levels of a saved trace, after its header line."""
    with open(path, encoding="utf-8") as f:
        f.readline()
        rows = np.array([[float(v) for v in line.split("\t")] for line in f if line.strip()])
    return rows[:, 0], rows[:, 1]


def main():
    tone_file, received_file, trace_file = sys.argv[1:4]
    tone, tone_rate, _ = read_iqbin(tone_file)
    tone_freq, _ = peak_offset(tone, tone_rate)

    received, rate, centre = read_iqbin(received_file)
    received_freq, step = peak_offset(received, rate)

    x, level = read_trace(trace_file)
    peak = np.argmax(level)
    trace_freq, trace_step = x[peak] - centre, x[1] - x[0]
    contrast = level[peak] - np.median(level)

    print("tone %.1f Hz from the centre" % tone_freq)
    print("received block: peak %.1f Hz (step %.1f Hz)" % (received_freq, step))
    print("spectrum trace: peak %.1f Hz (step %.1f Hz), %.1f dB above its median" % (trace_freq, trace_step, contrast))
    ok = abs(received_freq - tone_freq) <= step and abs(trace_freq - tone_freq) <= trace_step and contrast > 40
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
