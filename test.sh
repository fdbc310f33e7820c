#!/usr/bin/env bash
# Builds everything and runs every test: the layer's and the games' widget tests, headless, and
# each game end to end in its own X server, in a release tree and again in a sanitizer tree; then
# each fuzz target for a minute in a clang tree.
# Exits non-zero when anything fails.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $TEST_PACKAGES
build_all -DBUILD_TESTING=ON
ctest --test-dir "$build" --no-tests=error --output-on-failure -j2 --timeout 300

# The widget and end-to-end tests once more, under AddressSanitizer and UndefinedBehaviorSanitizer.
build_sanitized
ctest --test-dir "$build_sanitized" --no-tests=error --output-on-failure -j2 --timeout 300 -L "widget|e2e"

# Each fuzz target for a minute: the form loader, and random play of each program.
build_fuzz
ctest --test-dir "$root/build-fuzz" -L fuzz --no-tests=error --output-on-failure -j2
