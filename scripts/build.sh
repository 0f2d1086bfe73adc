#!/usr/bin/env bash
# Installs what is missing, configures once, then builds incrementally into build/.
# TW_SANITIZE=1 builds with AddressSanitizer and UndefinedBehaviorSanitizer into build-asan/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
build="$root/build"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${TW_SANITIZE:-0}" = 1 ]; then
  build="$root/build-asan"
  options+=(-DTW_SANITIZE=ON -DTW_BUILD_BENCH=OFF)
fi
launcher=()
if command -v ccache >/dev/null 2>&1; then
  # Paths relative to the checkout, so clones and worktrees share one cache.
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" "${options[@]}" "${launcher[@]}" >/dev/null
fi
jobs="${TW_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake --build "$build" --parallel "$jobs" -- --no-print-directory ${TW_BUILD_QUIET:+-s} "$@"
