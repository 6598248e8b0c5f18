#!/usr/bin/env bash
# Installs what is missing, builds the client and runs it in build/run.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$(nproc)"
cd build/run
exec ./kestrelon
