#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs every test with ctest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
export TESSARO_LOOPBACK_ONLY=1
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTESSARO_SANITIZE=ON -DTESSARO_TESTS=ON >/dev/null
# A sanitizer build takes about 2 GB per compile job: by default run as many jobs as the memory
# allows (and no more than the cores); JOBS overrides it.
if [ -z "${JOBS:-}" ]; then
  mem_gb=$(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo)
  JOBS=$(( mem_gb / 2 ))
  [ "$JOBS" -gt "$(nproc)" ] && JOBS=$(nproc)
  [ "$JOBS" -lt 1 ] && JOBS=1
fi
cmake --build build-test -j"$JOBS"
cd build-test
ctest --output-on-failure -j"${CTEST_JOBS:-$(nproc)}" "$@"
