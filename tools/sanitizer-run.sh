#!/usr/bin/env bash
# Runs one program of the sanitizer build (build-asan/) with the sanitizers'
# options and the system libraries kept loaded for the leak check. There
# ctest starts every test through it, so a test gives the same result
# however ctest was started; the programs a test starts in turn (the client,
# the test server) inherit the same environment.
#   tools/sanitizer-run.sh PROGRAM [ARGUMENTS...]
source "$(dirname "${BASH_SOURCE[0]}")/sanitizer-env.sh"
export LD_PRELOAD="$KESTRELON_PRELOAD${LD_PRELOAD:+ $LD_PRELOAD}"
# The preloaded libraries come before the ASan runtime, which refuses that
# unless told not to check; options the caller chose are kept.
case ":$ASAN_OPTIONS:" in
  *:verify_asan_link_order=*) ;;
  *) export ASAN_OPTIONS="$ASAN_OPTIONS:verify_asan_link_order=0" ;;
esac
exec "$@"
