#!/usr/bin/env bash
# The file list benchmark: builds listing_bench for Windows and runs it under Wine on a
# virtual display of its own: a listing of N entries (default 20000) and of twice as
# many into the real list.
#   scripts/listing_bench.sh [N]
set -uo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"
cd "$REPO_ROOT" || exit 1

ensure_packages || exit 1
configure_windows && cmake --build "$WIN_BUILD" -j2 --target listing_bench || exit 1
start_wine_display "$WIN_BUILD/wine-bench" || exit 1
timeout 600 "$WINE" "$WIN_BUILD/bin/listing_bench.exe" "${1:-20000}" </dev/null
