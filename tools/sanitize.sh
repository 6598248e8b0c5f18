#!/usr/bin/env bash
# The sanitizer pass: every test built with AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc, Debug, in build-asan/) and run. Any report
# fails the run; leaks kept by system libraries are suppressed by
# tools/lsan.supp, never those of project code. The tests bring their own
# environment (tools/sanitizer-run.sh), so plain ctest runs them the same.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
BUILD=build-asan
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DKESTRELON_SANITIZE=ON -DKESTRELON_BENCH=OFF
cmake --build "$BUILD" -j"$(nproc)"
ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
