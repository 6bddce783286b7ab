#!/usr/bin/env bash
# Installs what is missing, checks the folders' include rules, builds everything with
# AddressSanitizer and UndefinedBehaviorSanitizer, and runs every test with ctest.
# TESSARO_WERROR=ON makes compiler warnings errors (as CI does).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
./scripts/check-includes.sh
export TESSARO_LOOPBACK_ONLY=1
export QT_QPA_PLATFORM=offscreen
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DTESSARO_SANITIZE=ON -DTESSARO_TESTS=ON \
  -DTESSARO_WERROR="${TESSARO_WERROR:-OFF}" >/dev/null
# A sanitizer build takes about 2 GB per compile job: by default run as many jobs as the memory
# allows (and no more than the cores); JOBS overrides it.
cmake --build build-test -j"$(./scripts/build-jobs.sh 2)"
cd build-test
ctest --output-on-failure -j"${CTEST_JOBS:-$(nproc)}" "$@"
