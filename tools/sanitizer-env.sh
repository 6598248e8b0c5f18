# Sourced by tools/sanitizer-run.sh (through which ctest runs every test of
# the sanitizer build) and tools/fuzz.sh: the sanitizers' options and the
# system libraries kept loaded for the leak check.
#
# SDL and Mesa unload the EGL libraries and the GL driver when the last
# window or display goes, before the leak check at exit: what they still
# held would then show as leaks of an unknown module, which no suppression
# can name. Loaded up front they stay, and their memory stays reachable.
lib=/usr/lib/$(gcc -print-multiarch)
KESTRELON_PRELOAD=""
for f in "$lib/dri/swrast_dri.so" "$lib/libEGL.so.1" "$lib/libEGL_mesa.so.0"; do
  [ -f "$f" ] && KESTRELON_PRELOAD="$KESTRELON_PRELOAD${KESTRELON_PRELOAD:+ }$f"
done
unset lib f
# verify_asan_link_order=0: the preloaded libraries come before gcc's ASan
# runtime, which is otherwise refused.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:halt_on_error=1:check_initialization_order=1:verify_asan_link_order=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
# Found from here: tests run in folders of their own.
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/lsan.supp:print_suppressions=0}
export SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy KESTRELON_NO_DIALOGS=1
