#!/usr/bin/env bash
# Seeds made from the sample data for the fuzz targets whose inputs are not plain files:
#   model/PLANE.model      the model FZ of a plane: its HED, PNT and TRI files back to back
#   catalogue/record.NNN   each message record of the catalogue, 84 bytes
# Usage: make_seeds.sh TERRAIN SOURCE_DIR DATA_DIR SEED_DIR
set -euo pipefail
terrain=$1 source=$2 data=$3 seeds=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$seeds/model" "$seeds/catalogue"

cp "$source/tests/fixtures/hostile/plane.cmd" "$work/design.cmd"
(cd "$work" && printf 'design.cmd\nn\nFZ\n' | ASAN_OPTIONS=detect_leaks=0 "$terrain" >/dev/null)
cat "$work/FZ.HED" "$work/FZ.PNT" "$work/FZ.TRI" > "$seeds/model/PLANE.model"

records=$(( $(stat -c %s "$data/ERRMSG.\$CT") / 84 ))
for ((n = 1; n <= records; n++)); do
    record=$(printf '%s/catalogue/record.%03d' "$seeds" "$n")
    dd if="$data/ERRMSG.\$CT" of="$record" bs=84 skip=$((n - 1)) count=1 status=none
    # Records of numbers not in use are all zero kinds and blank layouts: not worth a seed.
    if [ "$(head -c 4 "$record" | od -An -tx1 | tr -d ' \n')" = "00000000" ]; then rm "$record"; fi
done
