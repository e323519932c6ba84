"""numpy reading the files of iqfiles_bench, run inside that benchmark's
process (embedded), from the folder `folder`. Each callable returns what the
reader gives, as float32 (complex samples as re, im pairs).
"""

import os

import numpy as np


def path(name):
    return os.path.join(folder, name)


def drop_cache(name):
    fd = os.open(path(name), os.O_RDONLY)
    os.fdatasync(fd)
    os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
    os.close(fd)


def iqbin(cold):
    def run():
        if cold:
            drop_cache("big.iqbin")
        return np.fromfile(path("big.iqbin"), dtype=np.float32, offset=1056)
    return run


def wv():
    offset = open(path("big.wv"), "rb").read(200).index(b"#") + 1
    count = 2 * 25000000
    return lambda: np.fromfile(path("big.wv"), dtype="<i2", count=count, offset=offset).astype(np.float32) \
        * np.float32(1 / 32767)


def vsa_text():
    return lambda: np.loadtxt(path("vsa.txt"), skiprows=6, dtype=np.float32)


def columns():
    def run():
        return np.loadtxt(path("columns.csv"), delimiter=",", dtype=np.float64)
    run.output = lambda: np.ascontiguousarray(run()[:, 1:3], dtype=np.float32)
    return run
