#!/usr/bin/env bash
# Configures and builds into build/ (RelWithDebInfo by default). Extra
# arguments go to cmake --build (for example --target carvello).
set -euo pipefail
cd "$(dirname "$0")/.."
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f build/CMakeCache.txt ]; then
  cmake -S . -B build "${generator[@]}" -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}"
fi
cmake --build build --parallel "${JOBS:-2}" "$@"
