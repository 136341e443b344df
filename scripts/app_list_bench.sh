#!/usr/bin/env bash
# The application list benchmark: builds velmora.exe and app_list_bench.exe, puts the
# program and the fake tools in a fresh run directory, and runs the benchmark on a
# virtual display under Wine. Prints one line per read and the medians.
set -uo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"
cd "$REPO_ROOT" || exit 1

ensure_packages || exit 1
OUT="$WIN_BUILD/app_list_bench"
RUN_DIR="$OUT/run"

use_wine_prefix "$WIN_BUILD/wine-test"
cleanup() {
  timeout 30 wineserver -k 2>/dev/null || true
  stop_xvfb
}
trap cleanup EXIT

configure_windows && cmake --build "$WIN_BUILD" -j2 --target velmora app_list_bench fake_tool || exit 1
init_wine_prefix || exit 1
start_xvfb || exit 1
timeout 30 wineserver -k 2>/dev/null
timeout 30 wineserver -p

rm -rf "$RUN_DIR"
mkdir -p "$RUN_DIR"
cp "$WIN_BUILD/bin/velmora.exe" "$RUN_DIR/"
for tool in adb scrcpy; do cp "$WIN_BUILD/bin/fake_tool.exe" "$RUN_DIR/$tool.exe"; done

windows_path() { printf 'Z:%s' "${1//\//\\}"; }
timeout 600 "$WINE" "$WIN_BUILD/bin/app_list_bench.exe" "$(windows_path "$RUN_DIR")" </dev/null
