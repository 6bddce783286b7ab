#!/usr/bin/env bash
# Installs what is missing, builds the program and starts it.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_TESTS=OFF >/dev/null
if [ -z "${JOBS:-}" ]; then
  mem_gb=$(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo)
  JOBS=$(( mem_gb / 1 ))
  [ "$JOBS" -gt "$(nproc)" ] && JOBS=$(nproc)
  [ "$JOBS" -lt 1 ] && JOBS=1
fi
cmake --build build -j"$JOBS" --target tessaro
exec ./build/bin/tessaro "$@"
