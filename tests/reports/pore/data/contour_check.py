#!/usr/bin/python3
"""Checks the band polygons of a contour job against contourpy's filled() on the job's own levels.

The JSON file holds the job's input grid (x, y, z), its levels and its polygons with their values. Each band
k between levels k and k + 1 is filled by contourpy (the mpl2014 algorithm with corner masking, outer
polygons with their codes, as matplotlib's contourf asks it; the lowest band reaches below the lowest level
by 1 when that level equals the smallest z, as contourf does), cut at its move-to and close-polygon codes.
The job must hold exactly these pieces, in band order, each with the mean of its band's two levels.
Prints "ok" or the first difference.

Usage: contour_check.py FILE
"""
import json
import sys

import contourpy
import numpy as np

with open(sys.argv[1]) as f:
    job = json.load(f)
x = np.asarray(job['x'], dtype=float)
y = np.asarray(job['y'], dtype=float)
z = np.asarray(job['z'], dtype=float)
levels = job['levels']
generator = contourpy.contour_generator(x, y, z, name='mpl2014', corner_mask=True,
                                        fill_type=contourpy.FillType.OuterCode)
expected = []
for k in range(len(levels) - 1):
    lower = levels[k]
    if k == 0 and lower == z.min():
        lower -= 1
    points, codes = generator.filled(lower, levels[k + 1])
    for vertices, kinds in zip(points, codes):
        starts = [i for i, c in enumerate(kinds) if c == 1]
        stops = [i for i, c in enumerate(kinds) if c == 79]
        for a, b in zip(starts, stops):
            expected.append(((levels[k] + levels[k + 1]) / 2, vertices[a:b + 1].tolist()))

got = list(zip(job['values'], job['polygons']))
if len(got) != len(expected):
    print('%d polygons, contourpy gives %d' % (len(got), len(expected)))
    sys.exit(0)
for n, ((value, polygon), (want_value, want)) in enumerate(zip(got, expected)):
    if abs(value - want_value) > 1e-12 * max(1.0, abs(want_value)):
        print('polygon %d: value %r, band value %r' % (n, value, want_value))
        sys.exit(0)
    if len(polygon) != len(want) or not np.allclose(polygon, want, rtol=1e-12, atol=1e-12):
        print('polygon %d: %r, contourpy gives %r' % (n, polygon, want))
        sys.exit(0)
print('ok %d' % len(got))
