#!/usr/bin/env bash
# Cross-builds the record core (src/records/) and its Windows tests
# (tests/windows/) with MinGW-w64 into build-windows/ and runs the tests under
# Wine, installing what is missing first. Extra arguments go to ctest (for
# example -R lock). CARVELLO_DURABILITY_SEED and CARVELLO_DURABILITY_ROUNDS
# replay or lengthen the kill loop as on Linux.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh cmake ninja-build ccache g++-mingw-w64-x86-64-posix wine64 doctest-dev

if [ ! -f build-windows/CMakeCache.txt ]; then
  generator=()
  if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
  cmake -S tests/windows -B build-windows "${generator[@]}" \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DCMAKE_CXX_COMPILER_LAUNCHER=ccache
fi
cmake --build build-windows --parallel "${JOBS:-2}"

# Wine with no display, so that nothing can open a window (CI has no X
# server), in the prefix of the build folder; its server is stopped at the end.
unset DISPLAY WAYLAND_DISPLAY
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPREFIX="$PWD/build-windows/wine"
trap '/usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
ctest --test-dir build-windows --output-on-failure --parallel "${JOBS:-2}" "$@"
