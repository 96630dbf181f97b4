#!/usr/bin/env bash
# Builds the program, its seed password file and its manual, and packs them
# into a Debian package in build-package/ (carvello_<version>_<arch>.deb).
#
# The package has a build folder of its own, configured without tests and
# benchmarks, and builds only what the package installs (the target
# carvello_installed): cpack's install step would otherwise build every target
# of the folder first, tests and benchmarks included, a quarter of an hour on
# a busy 2-core machine for a package that holds none of them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
dir=build-package
configure=(-DCMAKE_BUILD_TYPE="${BUILD_TYPE:-RelWithDebInfo}" -DCARVELLO_BUILD_TESTS=OFF -DCARVELLO_BUILD_BENCH=OFF
  -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON)
if [ ! -f "$dir/CMakeCache.txt" ] && command -v ninja >/dev/null 2>&1; then configure+=(-G Ninja); fi
cmake -S . -B "$dir" "${configure[@]}"
cmake --build "$dir" --parallel "${JOBS:-2}" --target carvello_installed
cd "$dir"
rm -f carvello_*.deb
cpack -G DEB
ls -1 "$PWD"/carvello_*.deb
