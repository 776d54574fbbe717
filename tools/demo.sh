#!/usr/bin/env bash
# The whole job on the sample site of data/sample/, every program driven by piped answers or
# arguments as a user scripts it: survey points to a terrain command file, the existing-ground
# model, the ground profile and the design surface from the road's grade line and typical
# section, the design model, sections along the road through both, merged, made into the
# plotter's database with the road's template, drawing standards from text, and every section
# plotted.
#
#     tools/demo.sh [BUILD-DIRECTORY [DEMO-DIRECTORY]]     (default: build, BUILD/demo)
#
# Each step keeps what its program said in <step>.log in the demo directory; the last step
# says where each result is and what it holds. A tool that is not built is left out.
set -euo pipefail
build=${1:-build}
root=$(cd "$(dirname "$0")/.." && pwd)
bin=$(cd "$build/bin" && pwd)
demo=${2:-$build/demo}
rm -rf "$demo"
mkdir -p "$demo"
cp "$root"/data/sample/* "$demo"/
cd "$demo"

step() { printf '\n===== %s =====\n' "$*"; }
have() { [ -x "$bin/$1" ]; }
# Runs a program with its log; shows the log's last lines.
run() {
    local log=$1 lines=$2
    shift 2
    "$@" > "$log.log" 2>&1 || { cat "$log.log"; echo "demo: $log failed" >&2; exit 1; }
    tail -n "$lines" "$log.log"
}
count() { grep -c "$@" || true; }

survey_points() {
    step "ptconv: survey points to terrain command files"
    # control.pts: the ridge crest as a break line, the boundary through the eight corners,
    # then the remaining points (control.answers); each topography file: all its points.
    run ptconv_control 1 "$bin/ptconv" < control.answers
    for f in topo*.pts; do
        printf '%s\n' "$f" "${f%.pts}.cmd" 2 5 | run "ptconv_${f%.pts}" 0 "$bin/ptconv"
    done
    # Every converted file ends with BUILD_MODEL: join them without it, and end with one.
    { grep -hv '^BUILD_MODEL' control.cmd topo*.cmd; echo BUILD_MODEL; } > site.cmd
    echo "site.cmd: $(count -E '^(POINTS|PATH|\*) ' site.cmd) points"
}

models() {
    step "terrain: existing-ground model SITE from site.cmd"
    printf '%s\n' site.cmd y site.lis SITE | run terrain_site 1 "$bin/terrain"
}

design() {
    step "corridor: the ground profile along the road through SITE with the grade line; the design surface design.cmd"
    # The grade line (road.grade) was chosen from this profile; the design surface is the typical
    # section (road.section) along the alignment at the grade line, every 10 m.
    run corridor_profile 2 "$bin/corridor" road_finish.tlm --profile SITE --grade road.grade --interval 10 \
        --csv profile.csv --chart profile.pdf
    head -3 profile.csv
    run corridor_design 2 "$bin/corridor" road_finish.tlm --grade road.grade --template road.section \
        --interval 10 -o design.cmd
}

design_model() {
    step "terrain: design model ROAD from design.cmd"
    printf '%s\n' design.cmd n ROAD | run terrain_road 1 "$bin/terrain"
}

report() {
    step "velkaro: size and extent of SITE and ROAD"
    printf '%s\n' SITE | run velkaro_site 10 "$bin/velkaro"
    printf '%s\n' ROAD | run velkaro_road 0 "$bin/velkaro"
}

sections() {
    step "tolm: existing-ground sections through SITE, finish-ground sections through ROAD"
    printf '%s\n' road_exist.tlm exist.xs n SITE | run tolm_exist 1 "$bin/tolm"
    printf '%s\n' road_finish.tlm finish.xs n ROAD | run tolm_finish 1 "$bin/tolm"
    head -3 exist.xs
}

merge() {
    step "sorvin: existing and finish sections merged by station"
    printf '%s\n' exist.xs finish.xs merged.xs | run sorvin 1 "$bin/sorvin"
    head -4 merged.xs
}

database() {
    step "xs2db: the cross-section database, with the road's ditches and side slopes"
    run xs2db 5 "$bin/xs2db" --template road.tpl merged.xs -o road.xsd
    "$bin/xs2db" --dump road.xsd > road.xsd.txt
    head -7 road.xsd.txt
}

standards() {
    step "mkstd: drawing standards from road.std and the defaults"
    run mkstd 5 "$bin/mkstd" road.std road.fmt
    "$bin/mkstd" --dump road.fmt > road.fmt.txt
    grep -E '^(SHEET\.(width|height)|FGSTD\.line_pen) ' road.fmt.txt
}

plot() {
    step "murvo: every section on the sheets of road.plt"
    run murvo 8 "$bin/murvo" < murvo.answers
}

pictures() {
    step "plotconv and tinconv: the sheets as PDF and SVG, SITE as a picture with contours and as LandXML"
    run plotconv_pdf 0 "$bin/plotconv" road.plt --to pdf
    run plotconv_svg 0 "$bin/plotconv" road.plt --to svg
    run tinconv_png 0 "$bin/tinconv" SITE --to png --contours 10 --labels
    run tinconv_landxml 0 "$bin/tinconv" SITE --to landxml
    ls road.pdf road*.svg SITE.png SITE.xml
}

earthwork() {
    step "quantities: volumes and mass haul by the database's sections; the road's strip by sections and by the surfaces SITE and ROAD"
    run quantities 0 "$bin/quantities" road.xsd --alignment road_finish.tlm --free-haul 300 \
        --csv quantities.csv --chart quantities.svg -o quantities.txt
    sed -n '/^ TOTALS/,/^ Free haul/p' quantities.txt
    run quantities_surfaces 0 "$bin/quantities" exist.xs finish.xs --alignment road_finish.tlm \
        --surfaces SITE ROAD --boundary road_strip.bnd -o surfaces.txt
    sed -n '/^ SECTIONS AGAINST/,$p' surfaces.txt
}

thin_grid() {
    step "thinsurvey: the whole Jacksboro elevation grid thinned to 8,000 points with a picture of the error, then built by terrain"
    run thinsurvey 7 "$bin/thinsurvey" "$root/data/grids/jacksboro.asc" --max-points 8000 -o jacksboro.cmd \
        --report jacksboro.svg
    printf '%s\n' jacksboro.cmd n JACKSBORO | run terrain_jacksboro 1 "$bin/terrain"
}

have ptconv && survey_points
have terrain && models
have corridor && [ -f SITE.HED ] && design
have terrain && [ -f design.cmd ] && design_model
have velkaro && report
have tolm && sections
have sorvin && merge
have xs2db && database
have mkstd && standards
have murvo && [ -f road.xsd ] && [ -f road.fmt ] && plot
have plotconv && have tinconv && [ -f road.plt ] && [ -f SITE.HED ] && pictures
have quantities && [ -f road.xsd ] && [ -f ROAD.HED ] && earthwork
have thinsurvey && have terrain && thin_grid

step "results in $(pwd)"
line() { printf '  %-24s %s\n' "$1" "$2"; }
model_size() { sed -n 's/.*Number of points: *\([0-9]*\) *Number of triangles: *\([0-9]*\).*/\1 points, \2 triangles/p' "$1"; }
points=$(( $(cat control.pts topo*.pts | wc -l) / 2 ))
line "control.pts topo*.pts" "the survey: $points points"
[ -f site.cmd ] && line "site.cmd" "terrain command file: $(count -E '^(POINTS|PATH|\*) ' site.cmd) points, $(count '^PATH' site.cmd) break line, boundary of $(( $(count '^INVERSE' site.cmd) + 1 )) corners"
[ -f profile.csv ] && line "profile.csv" "ground and grade line along the centreline: $(( $(wc -l < profile.csv) - 1 )) stations"
[ -f profile.pdf ] && line "profile.pdf" "the same profile as a picture"
[ -f design.cmd ] && line "design.cmd" "design surface for terrain: $(grep -m1 -o '[0-9]* stations from .*' design.cmd)"
[ -f velkaro_site.log ] && line "SITE.HED .PNT .TRI" "existing-ground model: $(model_size velkaro_site.log)"
[ -f velkaro_road.log ] && line "ROAD.HED .PNT .TRI" "design model: $(model_size velkaro_road.log)"
[ -f exist.xs ] && line "exist.xs" "$(count '^EXIST' exist.xs) existing-ground sections"
[ -f finish.xs ] && line "finish.xs" "$(count '^FINISH' finish.xs) finish-ground sections"
[ -f merged.xs ] && line "merged.xs" "$(count -E '^ (EXIST|FINISH)' merged.xs) sections, merged by station"
[ -f road.xsd.txt ] && line "road.xsd" "cross-section database: $(count '^\[record' road.xsd.txt) sections, stations $(sed -n 's/^first_station = //p' road.xsd.txt) to $(sed -n 's/^last_station = //p' road.xsd.txt)"
[ -f road.fmt.txt ] && line "road.fmt" "drawing standards: $(count ' = ' road.fmt.txt) fields"
[ -f road.pdf ] && line "road.pdf" "the sheets as PDF: $(ls road*.svg | wc -l) pages (and road*.svg)"
[ -f SITE.png ] && line "SITE.png SITE.xml" "SITE as a picture with 10 m contours, and as LandXML"
[ -f jacksboro.cmd ] && line "jacksboro.cmd" "the grid thinned: $(count -E '^(CENTER|POINTS|\*) ' jacksboro.cmd) points (the CENTER card and the POINTS cards); model JACKSBORO"
[ -f jacksboro.svg ] && line "jacksboro.svg" "where the thinned model is off the grid, and by how much"
by() { awk -v what="$1" '$1 == "by" && $2 == what { print "cut " $3 ", fill " $4 }' surfaces.txt; }
[ -f quantities.txt ] && line "quantities.txt .csv .svg" "earthwork by the database's sections: $(( $(wc -l < quantities.csv) - 1 )) stations, $(sed -n 's/^   volume *\([0-9.]*\) *\([0-9.]*\)$/cut \1, fill \2/p' quantities.txt)"
[ -f surfaces.txt ] && line "surfaces.txt" "the road's strip: by sections $(by sections), by the surfaces SITE and ROAD $(by surfaces)"
[ -f murvo.log ] && line "road.plt" "plot file: $(count 'Plotting station' murvo.log) sections on $(count 'Beginning new sheet' murvo.log) sheets"
true
