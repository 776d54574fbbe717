#!/usr/bin/env bash
# Seeds made from the sample data for the fuzz targets whose inputs are not plain files, or are
# files the suite writes:
#   model/PLANE.model           the model FZ of a plane: its HED, PNT and TRI files back to back
#   catalogue/record.NNN        each message record of the catalogue, 84 bytes
#   standards_text/defaults.txt mkstd's commented defaults
#   format/road.fmt             the FORMAT file mkstd makes from the sample's standards
#   landxml/plane.xml           the plane as tinconv writes it in LandXML
#   database/sorvin.xsd         the database xs2db makes from the section fixtures and the sample template
# Usage: make_seeds.sh BIN_DIR SOURCE_DIR DATA_DIR SEED_DIR
set -euo pipefail
bin=$1 source=$2 data=$3 seeds=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$seeds/model" "$seeds/catalogue" "$seeds/standards_text" "$seeds/format" "$seeds/landxml" "$seeds/database"
export ASAN_OPTIONS=detect_leaks=0

cp "$source/tests/fixtures/hostile/plane.cmd" "$work/design.cmd"
(cd "$work" && printf 'design.cmd\nn\nFZ\n' | "$bin/terrain" >/dev/null)
cat "$work/FZ.HED" "$work/FZ.PNT" "$work/FZ.TRI" > "$seeds/model/PLANE.model"
(cd "$work" && "$bin/tinconv" FZ --to landxml -o "$seeds/landxml/plane.xml")
"$bin/mkstd" --defaults > "$seeds/standards_text/defaults.txt"
"$bin/mkstd" "$source/data/sample/road.std" "$seeds/format/road.fmt"
"$bin/xs2db" --template "$source/data/sample/road.tpl" "$source/tests/fixtures/sorvin/exist.txt" \
    "$source/tests/fixtures/sorvin/finish.txt" -o "$seeds/database/sorvin.xsd" >/dev/null

records=$(( $(stat -c %s "$data/ERRMSG.\$CT") / 84 ))
for ((n = 1; n <= records; n++)); do
    record=$(printf '%s/catalogue/record.%03d' "$seeds" "$n")
    dd if="$data/ERRMSG.\$CT" of="$record" bs=84 skip=$((n - 1)) count=1 status=none
    # Records of numbers not in use are all zero kinds and blank layouts: not worth a seed.
    if [ "$(head -c 4 "$record" | od -An -tx1 | tr -d ' \n')" = "00000000" ]; then rm "$record"; fi
done
