#!/usr/bin/env python3
"""Writes the sample site of data/sample/ from the elevation grid data/grids/jacksboro.asc.

The site is a piece of the Jacksboro fault area (about 1.9 km by 1.6 km, real-world
coordinates) with a ridge across it, surveyed as a surveyor would: scattered points taken from
the grid (interpolated between its nodes), denser along the route of a road of three straights
and two curves that crosses the site, a traverse along the ridge crest as a break line and a
boundary of eight corner points.
The script writes:

  control.pts          boundary corners (1-8) and ridge crest points (101-...)
  topo1.pts ...        the topography, at most 900 points a file (the converter holds 998)
  control.answers      ptconv's answers for control.pts: break line, boundary, the rest, quit
  road_exist.tlm       the alignment for tolm, existing-ground sections every 40 m, 60 m each side
  road_finish.tlm      the same alignment, finish-ground sections 8 m each side
  road_strip.bnd       the road's strip between its edges 8 m each side, from station 0 to the
                       last section, as a boundary polygon for quantities' surface check

Run it once; what it writes is committed, so the demo needs no Python. The road's grade line
and typical section (road.grade, road.section) are chosen by hand from the ground profile, and
corridor makes the design surface from them.

    /usr/bin/python3 tools/make_sample_site.py [OUTPUT-DIRECTORY]
"""
import math
import os
import sys

import numpy as np

GRID = os.path.join(os.path.dirname(__file__), "..", "data", "grids", "jacksboro.asc")
SEED = 15
TOPO_POINTS = 3000
PER_FILE = 900
ROUTE_POINTS = 1600  # of them within 75 m of the road
MIN_SPACING = 12.0  # metres between survey points
ROUTE_SPACING = 8.0  # near the road

# The site: a window of the grid by node columns and rows (rows counted from the south).
COL0, ROW0 = 268, 194
COLS, ROWS = 26, 18


def load_grid(path):
    with open(path) as f:
        header = {}
        for _ in range(7):
            key, value = f.readline().split()
            header[key.lower()] = float(value)
        z = np.loadtxt(f)[::-1]  # the file's first row is the northern edge
    return header, z


class Surface:
    """The grid as a smooth surface: Catmull-Rom interpolation between nodes."""

    def __init__(self, header, z):
        self.x0 = header["xllcorner"] + 0.5 * header["dx"]
        self.y0 = header["yllcorner"] + 0.5 * header["dy"]
        self.dx, self.dy, self.z = header["dx"], header["dy"], z

    def __call__(self, x, y):
        u = (x - self.x0) / self.dx
        v = (y - self.y0) / self.dy
        i, j = int(math.floor(v)), int(math.floor(u))
        fu, fv = u - j, v - i

        def weights(t):
            return [((-t + 2) * t - 1) * t / 2, (((3 * t - 5) * t) * t + 2) / 2,
                    ((-3 * t + 4) * t + 1) * t / 2, ((t - 1) * t * t) / 2]

        wu, wv = weights(fu), weights(fv)
        total = 0.0
        for a in range(4):
            for b in range(4):
                total += wv[a] * wu[b] * self.z[i - 1 + a, j - 1 + b]
        return total


def inside(poly, x, y):
    hit = False
    for k in range(len(poly)):
        (x1, y1), (x2, y2) = poly[k], poly[(k + 1) % len(poly)]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            hit = not hit
    return hit


def dms(angle_degrees):
    """Degrees, minutes and whole seconds of an angle in [0, 90]."""
    total = round(angle_degrees * 3600)
    return total // 3600, (total // 60) % 60, total % 60


def from_dms(d, m, s):
    return d + m / 60 + s / 3600


class Alignment:
    """A chain of straights and circular curves from a start point, computed as tolm does."""

    def __init__(self, x, y):
        self.x, self.y, self.station = x, y, 0.0
        self.direction = 0.0
        self.elements = []  # (kind, start station, end station, data)
        self.commands = []

    def straight(self, quadrant, length, bearing):
        d, m, s = dms(bearing)
        b = math.radians(from_dms(d, m, s))
        a = {"NE": math.pi / 2 - b, "NW": math.pi / 2 + b,
             "SW": 3 * math.pi / 2 - b, "SE": 3 * math.pi / 2 + b}[quadrant]
        x1, y1 = self.x + length * math.cos(a), self.y + length * math.sin(a)
        self.elements.append(("line", self.station, self.station + length, (self.x, self.y, x1, y1)))
        self.commands.append(f"{quadrant} {length:.2f} {d} {m} {s}")
        self.x, self.y, self.station = x1, y1, self.station + length
        self.direction = math.atan2(y1 - self.elements[-1][3][1], x1 - self.elements[-1][3][0])

    def curve(self, sense, radius, delta):
        d, m, s = dms(delta)
        delta_r = math.radians(from_dms(d, m, s))
        sign = 1 if sense == "LEFT" else -1
        mx = self.x + radius * math.cos(self.direction + sign * math.pi / 2)
        my = self.y + radius * math.sin(self.direction + sign * math.pi / 2)
        phi0 = math.atan2(self.y - my, self.x - mx)
        end = self.station + delta_r * radius
        self.elements.append(("arc", self.station, end, (mx, my, radius, phi0, sign)))
        self.commands.append(f"{sense} CURVE {radius:.2f} {d} {m} {s}")
        phi1 = phi0 + sign * delta_r
        self.x, self.y = mx + radius * math.cos(phi1), my + radius * math.sin(phi1)
        self.station = end
        self.direction += sign * delta_r

    def at(self, station):
        """Point and unit direction of the alignment at a station."""
        for kind, s0, s1, data in self.elements:
            if station <= s1 + 1e-9 or (kind, s0, s1, data) == self.elements[-1]:
                if kind == "line":
                    xa, ya, xb, yb = data
                    length = math.hypot(xb - xa, yb - ya)
                    t = (station - s0) / length
                    return xa + t * (xb - xa), ya + t * (yb - ya), (xb - xa) / length, (yb - ya) / length
                mx, my, r, phi0, sign = data
                phi = phi0 + (station - s0) * sign / r
                ex, ey = math.cos(phi), math.sin(phi)
                return mx + r * ex, my + r * ey, -sign * ey, sign * ex
        raise ValueError(station)


def write_points(path, points):
    with open(path, "w") as f:
        for number, x, y, z, what in points:
            f.write(f"{number} {y:.3f} {x:.3f} {z:.3f}\n{what}\n")


def write_strip(path, road, last, half_width):
    """The strip between the road's edges from station 0 to `last`: the right edge forward, the
    left edge back, the curves every 5 m."""
    stations = {0.0, last}
    for kind, s0, s1, _ in road.elements:
        stations.update(t for t in (s0, s1) if t <= last)
        if kind == "arc":
            stations.update(t for t in np.arange(s0, min(s1, last), 5.0))
    stations = sorted(stations)
    edge = []
    for side in (half_width, -half_width):
        for s in stations if side > 0 else reversed(stations):
            x, y, ux, uy = road.at(s)
            edge.append((x + side * uy, y - side * ux))
    with open(path, "w") as f:
        f.write(f"# The road's strip, {half_width:g} m each side of the centreline from station 0 to {last:.2f}:\n"
                "# the right edge forward, then the left edge back (x y a vertex).\n")
        for x, y in edge:
            f.write(f"{x:.3f} {y:.3f}\n")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data", "sample")
    header, z = load_grid(GRID)
    surface = Surface(header, z)
    ox = surface.x0 + COL0 * surface.dx
    oy = surface.y0 + ROW0 * surface.dy
    width, height = COLS * surface.dx, ROWS * surface.dy

    def site(fx, fy):
        return ox + fx * width, oy + fy * height

    # Boundary: eight corners of an irregular octagon.
    corners = [site(0.08, 0.02), site(0.55, 0.0), site(0.97, 0.06), site(1.0, 0.5),
               site(0.95, 0.97), site(0.45, 1.0), site(0.03, 0.94), site(0.0, 0.45)]
    rng = np.random.default_rng(SEED)

    # Ridge crest: along a first guess, the highest point across it every 40 m.
    a, b = site(0.02, 0.35), site(0.98, 0.78)
    length = math.hypot(b[0] - a[0], b[1] - a[1])
    ux, uy = (b[0] - a[0]) / length, (b[1] - a[1]) / length
    crest = []
    for k in range(int(length // 40) + 1):
        cx, cy = a[0] + 40 * k * ux, a[1] + 40 * k * uy
        best = max((surface(cx - t * uy, cy + t * ux), t) for t in np.arange(-200, 201, 5.0))
        x, y = cx - best[1] * uy, cy + best[1] * ux
        if inside(corners, x, y) and all(math.hypot(x - p[0], y - p[1]) > 25 for p in crest):
            crest.append((x, y))

    # The road: from the south-west across the ridge to the north-east.
    start = site(0.12, 0.12)
    road = Alignment(*start)
    road.straight("NE", 420.0, 20.0)
    road.curve("RIGHT", 350.0, 45.0)
    road.straight("NE", 300.0, 65.0)
    road.curve("LEFT", 400.0, 30.0)
    road.straight("NE", 330.0, 35.0)
    end = road.station

    # Scattered survey points inside the boundary, kept apart from each other and the crest:
    # a route survey, dense within 75 m of the road, then the rest of the site more sparsely.
    samples = np.array([road.at(t)[:2] for t in np.arange(0.0, end, 5.0)])

    def near_road(x, y):
        return np.min(np.hypot(samples[:, 0] - x, samples[:, 1] - y)) < 75

    kept = [(x, y) for x, y in crest]
    topo = []
    xmin, xmax = min(c[0] for c in corners), max(c[0] for c in corners)
    ymin, ymax = min(c[1] for c in corners), max(c[1] for c in corners)
    cell = {}

    def near(x, y, spacing):
        i, j = int(x // MIN_SPACING), int(y // MIN_SPACING)
        for di in (-1, 0, 1):
            for dj in (-1, 0, 1):
                for p in cell.get((i + di, j + dj), []):
                    if math.hypot(x - p[0], y - p[1]) < spacing:
                        return True
        return False

    def keep(x, y):
        cell.setdefault((int(x // MIN_SPACING), int(y // MIN_SPACING)), []).append((x, y))

    for x, y in kept + corners:
        keep(x, y)
    while len(topo) < TOPO_POINTS:
        corridor = len(topo) < ROUTE_POINTS
        x, y = rng.uniform(xmin, xmax), rng.uniform(ymin, ymax)
        if not inside(corners, x, y) or near(x, y, ROUTE_SPACING if corridor else MIN_SPACING):
            continue
        if corridor and not near_road(x, y):
            continue
        # Inside by a margin, so that no point lies on the boundary itself.
        if min(abs((cx2 - cx1) * (y - cy1) - (cy2 - cy1) * (x - cx1)) / math.hypot(cx2 - cx1, cy2 - cy1)
               for (cx1, cy1), (cx2, cy2) in zip(corners, corners[1:] + corners[:1])) < 5:
            continue
        keep(x, y)
        topo.append((x, y))

    control = [(k + 1, x, y, surface(x, y), f"BOUNDARY CORNER {k + 1}") for k, (x, y) in enumerate(corners)]
    control += [(101 + k, x, y, surface(x, y), "RIDGE CREST") for k, (x, y) in enumerate(crest)]
    write_points(os.path.join(out, "control.pts"), control)
    files = (len(topo) + PER_FILE - 1) // PER_FILE
    for f in range(files):
        part = topo[f * PER_FILE:(f + 1) * PER_FILE]
        base = 1000 * (f + 1)
        write_points(os.path.join(out, f"topo{f + 1}.pts"),
                     [(base + k + 1, x, y, surface(x, y), "TOPO") for k, (x, y) in enumerate(part)])

    # ptconv's answers for control.pts: the crest as a break line (1), the boundary through the
    # corners with no offsets (4), the remaining points (2), quit (5).
    with open(os.path.join(out, "control.answers"), "w") as f:
        f.write("control.pts\ncontrol.cmd\n1\n")
        for k in range(len(crest)):
            f.write(f"{101 + k}\n")
        f.write("0\n4\n")
        for k in range(len(corners)):
            f.write(f"{k + 1}\n0 0\n")
        f.write("0\n2\n5\n")

    for kind, label, extent in (("exist", "EXIST", "60 60"), ("finish", "FINISH", "8 8")):
        with open(os.path.join(out, f"road_{kind}.tlm"), "w") as f:
            ground = "existing" if label == "EXIST" else "finish"
            f.write(f"! Road centreline: {ground} ground, sections every 40 m and at the element ends\n")
            f.write(f"REFERENCE 0 {start[0]:.3f} {start[1]:.3f}\nINTERVAL 40\nEXTENT {extent}\n")
            # The last section a little before the end, which tolm reaches in single precision.
            last = math.floor(end * 10) / 10
            bends = [e[1] for e in road.elements[1:]] + [last]
            f.write("SELECT " + " ".join(f"{s:.2f}" for s in bends) + "\n")
            f.write(f"LAST STATION {last:.2f}\n{label}\n")
            for c in road.commands:
                f.write(c + "\n")
            f.write("END\n")

    write_strip(os.path.join(out, "road_strip.bnd"), road, math.floor(end * 10) / 10, 8.0)

    print(f"{len(control)} control points ({len(crest)} on the crest), {len(topo)} topography points "
          f"in {files} files; road {end:.1f} m")


if __name__ == "__main__":
    main()
