#!/usr/bin/env bash
# Builds everything and runs every test (unit, integration, end-to-end, desktop, install). Needs
# no display: the desktop tests start their own.
set -euo pipefail
cd "$(dirname "$0")/.."
# CI holds the code to a stricter line: warnings fail the build and the format is checked.
if [ "${CI:-}" = true ]; then
  export VANTOREL_CMAKE_ARGS="${VANTOREL_CMAKE_ARGS:-} -DVANTOREL_WERROR=ON"
fi
bash tools/setup.sh
if [ "${CI:-}" = true ]; then
  cmake --build build --target format-check
fi
ctest --test-dir build --output-on-failure -j2
# CI also builds the Debian package and checks and lints it (a release build of its own).
if [ "${CI:-}" = true ]; then
  bash tools/package.sh
fi
# CI runs every test a second time, built with AddressSanitizer and UBSan (a build of its own:
# about ten more minutes on two free cores); VANTOREL_SANITIZE=1 asks for it anywhere else.
if [ "${CI:-}" = true ] || [ "${VANTOREL_SANITIZE:-}" = 1 ]; then
  bash tools/sanitize.sh
fi
