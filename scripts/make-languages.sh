#!/bin/sh
# Regenerates data/Chinese.LNG (GBK) and data/BigGb.LNG (Big5, through OpenCC) from the program's
# built-in texts and forms, and lists what data/English.LNG still lacks (exit status 2 then).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-languages}
cmake -S "$root" -B "$build" -DTESSARO_TESTS=OFF >/dev/null
cmake --build "$build" --target make_languages -j"$("$root/scripts/build-jobs.sh" 1)" >/dev/null
"$build/bin/make_languages" "$root/data"
