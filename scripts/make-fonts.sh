#!/bin/sh
# Regenerates the shipped font data (data/Fonts/ and data/zk16.hex) with the program's own font
# generator from DejaVu Sans Mono (Debian package fonts-dejavu-core). With a folder as argument,
# a picture of each glyph set is written there too.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-languages}
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DTESSARO_TESTS=OFF >/dev/null
cmake --build "$build" --target make_fonts -j"$("$root/scripts/build-jobs.sh" 1)" >/dev/null
"$build/bin/make_fonts" "$root/data" "$@"
