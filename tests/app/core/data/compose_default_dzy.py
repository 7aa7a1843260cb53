#!/usr/bin/env python3
"""Composes DataFile.default.dzy.gz from the data file's field table, independently of the C++
writer: the record a fresh DataFile holds (empty name and shutter text, 2012-10-17 12:13:13, N 980,
zero planes, default measurement and evaluation conditions, default data settings)."""
import gzip
import os
import struct

here = os.path.dirname(os.path.abspath(__file__))
EMPTY_TEXT = b"\xff\xfe\xff\x00"

body = struct.pack("<ih", 1100002, 1) + EMPTY_TEXT
body += struct.pack("<7h", 2012, 10, 17, 12, 13, 13, 980)
body += bytes(3 * 980 * 980 * 4)
body += struct.pack("<iiihh", 0, 0, 0, 0, 0) + EMPTY_TEXT
body += open(os.path.join(here, "MeasureCondition.default.szy"), "rb").read()
body += open(os.path.join(here, "EvaluationCondition.default.evl"), "rb").read()
body += struct.pack("<hhhfffhf", 980, 0, 0, 5.0, 50.0, 50.0, 0, 100.0)
body += struct.pack("<hhhfff", 0, 1, 1, 620.0, 1100.0, 30.0)
assert len(body) == 11525006, len(body)
with gzip.GzipFile(os.path.join(here, "DataFile.default.dzy.gz"), "wb", mtime=0) as out:
    out.write(body)
