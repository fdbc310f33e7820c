#!/usr/bin/env bash
# Builds everything and runs every test: the layer's and the games' widget tests, headless, and
# each game end to end in its own X server, in a release tree; checks the C++ layout; runs the
# widget and end-to-end tests again in a sanitizer tree; then each fuzz target for a minute in a
# clang tree; then the release tree once more inside a fresh root of each other Debian release
# that players run.
# `./test.sh --release-tree` runs the release tree alone, as the release matrix does in each root.
# Exits non-zero when anything fails; each step's time is printed as it ends, and all at the end.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

case ${1:-} in
    "" | --release-tree) ;;
    *)
        echo "usage: $0 [--release-tree]" >&2
        exit 2
        ;;
esac

tests() { ctest --no-tests=error --output-on-failure -j "$jobs" "$@"; }

# shellcheck disable=SC2086
step packages ensure_packages $BUILD_PACKAGES $TEST_PACKAGES
compiler_cache=1
step build build_all -DBUILD_TESTING=ON
step tests tests --test-dir "$build" --timeout 300
# The sources' layout. Every clang-format from Debian 12's on lays them out alike, so the check runs
# on every host, and in each root of the release matrix with that release's clang-format.
step format "$root/scripts/check_format.sh"
if [ "${1:-}" = --release-tree ]; then
    print_step_times
    exit 0
fi

# The widget and end-to-end tests once more, under AddressSanitizer and UndefinedBehaviorSanitizer.
step sanitizer-build build_sanitized
step sanitizer-tests tests --test-dir "$build_sanitized" --timeout 300 -L "widget|e2e"

# Each fuzz target for a minute: the form loader, and random play of each program.
step fuzz-build build_fuzz
step fuzz-runs tests --test-dir "$root/build-fuzz" -L fuzz

# The other releases, each with its own compilers and Qt.
step release-matrix "$root/scripts/release_matrix.sh"
print_step_times
