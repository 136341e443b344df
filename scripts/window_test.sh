#!/usr/bin/env bash
# The window test: drives the real window of velmora.exe under Wine on a virtual
# display. Makes a fresh run directory holding velmora.exe and the fake tools, lets
# window_test.exe start the program there and check it, and turns its screenshot into
# a PNG. Exit code 0 when every check passed; the last line reads "N passed, M failed".
set -uo pipefail
# shellcheck source=scripts/common.sh
source "$(dirname "$0")/common.sh"
cd "$REPO_ROOT" || exit 1

ensure_packages || exit 1
OUT="$WIN_BUILD/window_test"
RUN_DIR="$OUT/run"

configure_windows && cmake --build "$WIN_BUILD" -j2 --target velmora window_test fake_tool || exit 1
start_wine_display "$WIN_BUILD/wine-test" || exit 1
fresh_run_directory "$RUN_DIR"

echo "window test on display $DISPLAY, run directory $RUN_DIR"
timeout 600 "$WINE" "$WIN_BUILD/bin/window_test.exe" "$(windows_path "$RUN_DIR")" \
  "$(windows_path "$OUT/screenshot.bmp")" </dev/null
rc=$?
[ $rc -eq 124 ] && echo "window test: timed out" && echo "0 passed, 1 failed"

if [ -f "$OUT/screenshot.bmp" ] && convert "$OUT/screenshot.bmp" "$OUT/screenshot.png" 2>/dev/null; then
  rm -f "$OUT/screenshot.bmp"
  echo "screenshot (PNG): $OUT/screenshot.png"
fi
exit $rc
