#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer in build-asan and runs
# every test there; arguments go to ctest (`-L unit`, `-R Docking`). tools/test.sh runs it in CI.
# A test fails on any report of the sanitizers, in the test or in a program it starts, but for
# the leaks of the third-party libraries that tools/sanitizers/lsan.supp names.
set -euo pipefail
cd "$(dirname "$0")/.."

build="build-asan"
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
fi
# Extra configure options (CI turns warnings into errors) come from VANTOREL_CMAKE_ARGS.
# shellcheck disable=SC2086
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANTOREL_SANITIZE=ON \
  "${launcher[@]}" ${VANTOREL_CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j2 "$@"
