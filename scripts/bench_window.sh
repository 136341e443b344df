#!/usr/bin/env bash
# The log pane's benchmark: builds velmora.exe, the fake tool and window_bench.exe,
# then lets window_bench.exe drive the real window under Wine on a virtual display, in
# a fresh run directory holding the fake adb, and prints its figures. A measurement,
# not a test: it fails only when the program cannot be driven.
#   scripts/bench_window.sh [ANSWER...]   only the named answers, once each
# VELMORA_EXE names another build of the program to measure (an earlier one, say).
set -uo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"
cd "$REPO_ROOT" || exit 1

ensure_packages || exit 1
RUN_DIR="$WIN_BUILD/window_bench/run"

use_wine_prefix "$WIN_BUILD/wine-bench"
cleanup() {
  timeout 30 wineserver -k 2>/dev/null || true
  stop_xvfb
}
trap cleanup EXIT

configure_windows && cmake --build "$WIN_BUILD" -j2 --target velmora window_bench fake_tool || exit 1
init_wine_prefix || exit 1
start_xvfb || exit 1
timeout 30 wineserver -k 2>/dev/null  # leftovers of an earlier run in this prefix
timeout 30 wineserver -p

rm -rf "$RUN_DIR"
mkdir -p "$RUN_DIR"
cp "${VELMORA_EXE:-$WIN_BUILD/bin/velmora.exe}" "$RUN_DIR/velmora.exe"
for tool in adb aapt scrcpy; do cp "$WIN_BUILD/bin/fake_tool.exe" "$RUN_DIR/$tool.exe"; done

echo "log pane benchmark on display $DISPLAY, run directory $RUN_DIR"
timeout 1200 "$WINE" "$WIN_BUILD/bin/window_bench.exe" "Z:${RUN_DIR//\//\\}" "$@" </dev/null
