#!/usr/bin/env bash
# Puts the real test material beside this script, into node_modules/ (git-ignored):
# the npm package android-apidemos, whose apks/ApiDemos-debug.apk is a real APK. The
# real aapt is Debian's package aapt (scripts/common.sh installs it). Without network
# nothing is installed and the tests that need these files skip, saying why.
set -uo pipefail
cd "$(dirname "$0")" || exit 1

APK="node_modules/android-apidemos/apks/ApiDemos-debug.apk"
[ -f "$APK" ] && exit 0
# npm: Debian's package where no other Node.js is installed (one from elsewhere
# brings its own npm, and Debian's would conflict with it).
if ! command -v npm >/dev/null; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends npm </dev/null
fi
if ! command -v npm >/dev/null; then
  echo "real tools: npm is missing; the tests on the real APK will skip" >&2
  exit 1
fi
timeout 300 npm install --no-audit --no-fund --no-package-lock --ignore-scripts </dev/null || {
  echo "real tools: npm install failed; the tests on the real APK will skip" >&2
  exit 1
}
[ -f "$APK" ]
