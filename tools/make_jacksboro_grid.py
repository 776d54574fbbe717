#!/usr/bin/env python3
"""Writes data/grids/jacksboro.asc, the elevation grid the sample site and the benchmarks use.

The source is the public-domain USGS grid of the Jacksboro fault area (Tennessee) that
matplotlib ships as sample data (Debian: python3-matplotlib). Its nodes are 3 arc-seconds
apart; at the grid's latitude that is about 74.5 m east-west and 92.6 m north-south, so the
grid is written in metres with those spacings (ESRI ASCII grid with DX/DY), placed at
real-world magnitudes (eastings of six digits, northings of seven). Run it once; the grid it
writes is committed, so nothing else needs Python.

    python3 tools/make_jacksboro_grid.py [OUTPUT]
"""
import math
import sys

import numpy as np

SOURCE = "/usr/share/matplotlib/mpl-data/sample_data/jacksboro_fault_dem.npz"


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "data/grids/jacksboro.asc"
    d = np.load(SOURCE)
    z = d["elevation"]
    rows, cols = z.shape
    lat = 0.5 * (float(d["ymin"]) + float(d["ymax"]))
    dx = round(float(d["dx"]) * 111320.0 * math.cos(math.radians(lat)), 4)
    dy = round(float(d["dy"]) * 110950.0, 4)
    # Lower-left corner at round real-world figures near the area's UTM zone 17 position.
    xll, yll = 742000.0, 4035000.0
    with open(out, "w") as f:
        f.write(f"ncols {cols}\nnrows {rows}\n")
        f.write(f"xllcorner {xll:.1f}\nyllcorner {yll:.1f}\n")
        f.write(f"dx {dx}\ndy {dy}\nNODATA_value -9999\n")
        for r in range(rows):  # first row is the northern edge
            f.write(" ".join(str(int(v)) for v in z[r]) + "\n")


if __name__ == "__main__":
    main()
