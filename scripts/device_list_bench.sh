#!/usr/bin/env bash
# The device list benchmark: builds velmora.exe and device_list_bench.exe, puts the
# program and the fake tools in a fresh run directory, and runs the benchmark on a
# virtual display under Wine: 10, 50 and 100 phones through 刷新 and through a tracker
# update, one line per measurement and the medians.
# VELMORA_EXE names another build of the program to measure (an earlier one, say).
set -uo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"
cd "$REPO_ROOT" || exit 1

ensure_packages || exit 1
RUN_DIR="$WIN_BUILD/device_list_bench/run"

configure_windows && cmake --build "$WIN_BUILD" -j2 --target velmora device_list_bench fake_tool || exit 1
start_wine_display "$WIN_BUILD/wine-bench" || exit 1
fresh_run_directory "$RUN_DIR"
timeout 1200 "$WINE" "$WIN_BUILD/bin/device_list_bench.exe" "$(windows_path "$RUN_DIR")" </dev/null
