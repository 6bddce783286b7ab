#!/usr/bin/env bash
# Prints how many compile jobs to run: JOBS when set, otherwise as many as the free memory allows
# at the given gigabytes per job (default 2, what a sanitizer build takes), no more than the cores.
set -euo pipefail
if [ -n "${JOBS:-}" ]; then
  echo "$JOBS"
  exit 0
fi
per_job=${1:-2}
mem_gb=$(awk '/MemAvailable/ {print int($2 / 1048576)}' /proc/meminfo)
jobs=$((mem_gb / per_job))
[ "$jobs" -gt "$(nproc)" ] && jobs=$(nproc)
[ "$jobs" -lt 1 ] && jobs=1
echo "$jobs"
