#!/usr/bin/env bash
# Builds everything and runs every test: the layer's and the games' widget tests, headless, and
# each game end to end in its own X server. Exits non-zero when anything fails.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $TEST_PACKAGES
build_all -DBUILD_TESTING=ON
ctest --test-dir "$build" --output-on-failure -j2 --timeout 300
