#!/usr/bin/env bash
# Installs what is missing, builds, then starts the local test server in the
# background (127.0.0.1, port 8008, the client's default) and the client in
# build/run. The server stops when the client ends. Log in with the demo
# account: user "demo", password "demo".
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
# Only what this script runs: the client, the test server and the runtime
# folder's files (tools/test.sh builds the tests, benchmarks and fuzz
# programs as well).
if [ ! -x build/run/kestrelon ]; then
    echo "run.sh: building the client and the test server; the first build takes a few minutes (later runs start at once)"
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target kestrelon devserver runfiles
cd build/run

./devserver --port 8008 >devserver.log 2>&1 &
server=$!
stop_server() {
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
}
trap stop_server EXIT
# Ready once it says it listens (within a minute on the slowest machine).
for _ in $(seq 1 600); do
    grep -q 'listening on' devserver.log && break
    kill -0 "$server" 2>/dev/null || break
    sleep 0.1
done
if ! grep -q 'listening on' devserver.log; then
    echo "run.sh: the local test server did not start (port 8008 in use?); see build/run/devserver.log:" >&2
    cat devserver.log >&2
    exit 1
fi
echo "run.sh: the local test server listens on 127.0.0.1:8008 (its log: build/run/devserver.log)"

# The client runs in the background so that Ctrl+C reaches this script,
# which asks the client to end (SIGTERM: the launcher and the game both
# take it as a quit) and ends it for good when it has not gone after two
# seconds.
echo "run.sh: starting the client; in the launcher's Connect tab log in with user name demo, password demo"
./kestrelon &
client=$!
stop_client() {
    kill "$client" 2>/dev/null || return 0
    for _ in $(seq 1 20); do
        kill -0 "$client" 2>/dev/null || return 0
        sleep 0.1
    done
    kill -9 "$client" 2>/dev/null || true
}
trap 'stop_client; exit 130' INT TERM
set +e
wait "$client"
code=$?
set -e
exit "$code"
