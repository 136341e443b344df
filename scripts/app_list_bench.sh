#!/usr/bin/env bash
# The application list benchmark: builds velmora.exe and app_list_bench.exe, puts the
# program and the fake tools in a fresh run directory, and runs the benchmark on a
# virtual display under Wine. Prints one line per read and the medians.
set -uo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"
cd "$REPO_ROOT" || exit 1

ensure_packages || exit 1
RUN_DIR="$WIN_BUILD/app_list_bench/run"

configure_windows && cmake --build "$WIN_BUILD" -j2 --target velmora app_list_bench fake_tool || exit 1
start_wine_display "$WIN_BUILD/wine-bench" || exit 1
fresh_run_directory "$RUN_DIR"
timeout 600 "$WINE" "$WIN_BUILD/bin/app_list_bench.exe" "$(windows_path "$RUN_DIR")" </dev/null
