#!/usr/bin/env bash
# Builds listing_bench for Windows and runs it under Wine on a virtual display of its
# own: a listing of N entries (default 20000) and of twice as many into the real list.
set -uo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/../scripts/common.sh"
cd "$REPO_ROOT" || exit 1

ensure_packages || exit 1
use_wine_prefix "$WIN_BUILD/wine-bench"
cleanup() {
  timeout 30 wineserver -k 2>/dev/null || true
  stop_xvfb
}
trap cleanup EXIT

configure_windows && cmake --build "$WIN_BUILD" -j2 --target listing_bench || exit 1
init_wine_prefix || exit 1
start_xvfb || exit 1
timeout 30 wineserver -p
timeout 600 "$WINE" "$WIN_BUILD/bin/listing_bench.exe" "${1:-20000}" </dev/null
