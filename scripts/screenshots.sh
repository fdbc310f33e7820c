#!/usr/bin/env bash
# Makes the README's screenshots anew: builds the games, plays each in its own Xvfb and writes
# FOLDER/<game>.png (screenshots/ by default). Usage: scripts/screenshots.sh [FOLDER]
set -euo pipefail
source "$(dirname "$0")/common.sh"

# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $TEST_PACKAGES
build_all -DBUILD_TESTING=ON
# Debian's python3, which has python3-xlib.
GAMES_BIN="$build/bin" PYTHONPATH="$root/tests/e2e" /usr/bin/python3 "$root/tests/e2e/screenshots.py" \
    "${1:-$root/screenshots}"
