#!/usr/bin/env bash
# The typical job on the bundled sample, every answer piped in as a user scripts it:
# convert the survey points, build the existing-ground model SITE, report on it, build the
# design model ROAD, cut existing and finish sections along the road, merge them, plot them.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "$build/bin" && pwd)
demo="$build/demo"
rm -rf "$demo"
mkdir -p "$demo"
cp "$root"/data/sample/* "$demo"/
cd "$demo"

step() { printf '\n===== %s =====\n' "$*"; }
have() { [ -x "$bin/$1" ]; }

if have ptconv; then
    step "ptconv: survey points to a TERRAIN command file"
    # Boundary round the four corners (each with N & E offsets), a break line along the
    # 5080 easting, then every other point, then quit.
    printf '%s\n' site.pts site.cmd \
        4 1 '-1 -1' 10 '-1 1' 100 '1 1' 91 '1 -1' 0 \
        1 5 15 25 35 45 55 65 75 85 95 0 \
        2 5 | "$bin/ptconv"
    echo "--- site.cmd (first lines)"; head -5 site.cmd
    echo "--- PTREC"; cat PTREC
fi

if have terrain; then
    step "terrain: model SITE from site.cmd"
    printf '%s\n' site.cmd y site.lis SITE | "$bin/terrain"
    step "terrain: design model ROAD from design.cmd"
    printf '%s\n' design.cmd n ROAD | "$bin/terrain"
fi

if have velkaro; then
    step "velkaro: report on SITE"
    printf '%s\n' SITE | "$bin/velkaro"
fi

if have tolm; then
    step "tolm: existing-ground sections through SITE"
    printf '%s\n' road_exist.tlm exist.xs n SITE | "$bin/tolm"
    step "tolm: finish-ground sections through ROAD"
    printf '%s\n' road_finish.tlm finish.xs n ROAD | "$bin/tolm"
    echo "--- exist.xs (first lines)"; head -4 exist.xs
fi

if have corridor && have terrain && have tolm; then
    step "corridor: the road's design model from its alignment, grade line and template"
    # The grade line (station, elevation, vertical curve length) and the typical section
    # (lanes at -2.5 % that rotate through the superelevation, shoulders that keep -4 %).
    printf '%s\n' '! VIPs: station elevation [curve length]' '0 105' '80 107 60' '170 104' > road.grd
    printf '%s\n' 'LEFT EP 3.5 -2.5%' 'LEFT SH 2.5 -4% FIXED' 'RIGHT EP 3.5 -2.5%' 'RIGHT SH 2.5 -4% FIXED' \
        'SUPER 70 90 120 140 -5%' > road.tpl
    sed 's/^EXTENT .*/EXTENT 6 6/' road_finish.tlm > corridor.tlm
    "$bin/corridor" corridor.tlm --profile SITE --grade road.grd --csv profile.csv --chart profile.pdf
    echo "--- profile.csv (first lines)"; head -4 profile.csv
    echo "--- profile.pdf: the ground along the centreline with the grade line over it"
    "$bin/corridor" corridor.tlm --grade road.grd --template road.tpl -o corridor.cmd
    printf '%s\n' corridor.cmd n ROADC | "$bin/terrain" | tail -2
    printf '%s\n' corridor.tlm corridor.xs n ROADC | "$bin/tolm" | tail -1
    echo "--- corridor.xs (first lines)"; head -4 corridor.xs
fi

if have sorvin && [ -f "$root/data/sample/sorvin.answers" ]; then
    step "sorvin: merge existing and finish sections by station"
    "$bin/sorvin" < sorvin.answers
    echo "--- merged.xs (first lines)"; head -6 merged.xs
fi

if have murvo && [ -f "$root/data/sample/murvo.answers" ]; then
    step "murvo: plot the sections"
    "$bin/murvo" < murvo.answers
    ls -l road.plt
fi

# Pictures and exchange (plotconv, tinconv): one self-contained step.
if have plotconv && have tinconv && [ -f road.plt ] && [ -f SITE.HED ]; then
    step "plotconv and tinconv: the plot file as PDF and SVG, SITE as PNG with contours and as LandXML"
    "$bin/plotconv" road.plt --to pdf
    "$bin/plotconv" road.plt --to svg
    "$bin/tinconv" SITE --to png --contours 0.5 --labels
    "$bin/tinconv" SITE --to landxml
    ls -l road.pdf road-*.svg SITE.png SITE.xml
fi

step "files of the demo in $demo"
ls
