#!/usr/bin/env bash
# The sanitizer pass: every test built with AddressSanitizer and
# UndefinedBehaviorSanitizer (gcc, Debug, in build-asan/) and run. Any report
# fails the run; leaks kept by system libraries are suppressed by
# tools/lsan.supp, never those of project code.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
BUILD=build-asan
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KESTRELON_NO_DIALOGS=1
export ASAN_OPTIONS=detect_leaks=1:halt_on_error=1:check_initialization_order=1:verify_asan_link_order=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Debug -DKESTRELON_SANITIZE=ON -DKESTRELON_BENCH=OFF
cmake --build "$BUILD" -j"$(nproc)"
# Mesa unloads its GL driver when the display goes, before the leak check:
# what the driver still held would show as leaks of an unknown module, which
# no suppression can name. Loaded up front, the driver stays.
driver=/usr/lib/$(gcc -print-multiarch)/dri/swrast_dri.so
preload=()
[ -f "$driver" ] && preload=(env LD_PRELOAD="$driver")
"${preload[@]}" ctest --test-dir "$BUILD" --output-on-failure -j"$(nproc)"
