#!/usr/bin/env bash
# Builds one fuzz target as a libFuzzer program (clang, ASan + UBSan, in
# build-fuzz/) and runs it on its corpus.
#   bash tools/fuzz.sh TARGET [SECONDS] [libFuzzer options...]
# TARGET: receive framing config font model effect texture readme.
# SECONDS (default 600) bounds the run; e.g. -runs=1000000 stops it earlier.
# New inputs go to build-fuzz/fuzz/corpus/TARGET, crashes to
# build-fuzz/fuzz/artifacts/TARGET/. A crash, once mended, is copied into
# tests/fuzz/corpus/TARGET/ (the tests replay it from then on); to keep that
# folder small, pick by hand or minimise with -merge=1.
set -euo pipefail
cd "$(dirname "$0")/.."
TARGET=${1:?usage: tools/fuzz.sh TARGET [SECONDS] [libFuzzer options...]}
SECONDS_MAX=${2:-600}
shift $(( $# >= 2 ? 2 : 1 ))

# clang and its libFuzzer runtime are only needed here.
need=()
command -v clang++ >/dev/null || need+=(clang)
dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "install ok installed" || need+=(libclang-rt-14-dev)
if [ ${#need[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${need[@]}"
fi

# Absolute: the targets work in a scratch folder of their own.
BUILD=$PWD/build-fuzz
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRELON_FUZZ=ON \
  -DKESTRELON_BENCH=OFF "${launcher[@]}" >/dev/null
jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
targets=("fuzz_$TARGET")
case "$TARGET" in receive | framing) targets+=(fuzz_record) ;; esac
cmake --build "$BUILD" -j"$jobs" --target "${targets[@]}"

source tools/sanitizer-env.sh
export LD_PRELOAD=$KESTRELON_PRELOAD
# An input asking for more memory than there is gets null, as the program
# would, instead of ending the run.
ASAN_OPTIONS=$ASAN_OPTIONS:allocator_may_return_null=1

# Seeds of real data: the generated and shipped files each target reads, and
# the exact packets the local test server sends.
RUN=$BUILD/run
SEEDS=$BUILD/fuzz/seeds/$TARGET
rm -rf "$SEEDS"
mkdir -p "$SEEDS" "$BUILD/fuzz/corpus/$TARGET" "$BUILD/fuzz/artifacts/$TARGET"
case "$TARGET" in
  receive) "$BUILD/tests/fuzz/fuzz_record" "$SEEDS" ;;
  framing) "$BUILD/tests/fuzz/fuzz_record" "$SEEDS" ;;
  config) cp runtime/defaults.cfg "$SEEDS/" ;;
  font) cp "$RUN"/data/texture/*.fnt "$SEEDS/" ;;
  model) cp "$RUN"/data/model/*.kmf "$SEEDS/" ;;
  effect) cp runtime/data/shader/*.fx "$SEEDS/" ;;
  texture) cp "$RUN"/data/texture/*.png "$SEEDS/" ;;
  readme) cp runtime/readme.txt runtime/defaults.cfg "$SEEDS/" ;;
  *) echo "unknown target $TARGET" >&2; exit 2 ;;
esac

# The receive target allocates and frees a whole game state per input; a
# leak check after each would cost more than the input. Its leaks are
# checked when the run ends, and by the sanitizer pass.
options=()
[ "$TARGET" = receive ] && options+=(-detect_leaks=0)

corpus=("$BUILD/fuzz/corpus/$TARGET" "$SEEDS")
[ -d "tests/fuzz/corpus/$TARGET" ] && corpus+=("$PWD/tests/fuzz/corpus/$TARGET")
exec "$BUILD/tests/fuzz/fuzz_$TARGET" -max_total_time="$SECONDS_MAX" -timeout=30 -rss_limit_mb=4096 \
  -print_final_stats=1 -artifact_prefix="$BUILD/fuzz/artifacts/$TARGET/" "${options[@]}" "$@" "${corpus[@]}"
