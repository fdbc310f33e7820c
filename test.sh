#!/usr/bin/env bash
# Builds everything and runs every test: the layer's and the games' widget tests, headless, and
# each game end to end in its own X server, in a release tree; checks the C++ layout; runs the
# widget and end-to-end tests again in a sanitizer tree; then each fuzz target for a minute in a
# clang tree; then the release tree once more inside a fresh root of each other Debian release
# that players run.
# `./test.sh --release-tree` runs the release tree alone, as the release matrix does in each root.
# Exits non-zero when anything fails.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

case ${1:-} in
    "" | --release-tree) ;;
    *)
        echo "usage: $0 [--release-tree]" >&2
        exit 2
        ;;
esac

# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES $TEST_PACKAGES
compiler_cache=1
build_all -DBUILD_TESTING=ON
ctest --test-dir "$build" --no-tests=error --output-on-failure -j2 --timeout 300
[ "${1:-}" = --release-tree ] && exit 0

# The sources' layout, here only: each release's clang-format lays a few lines out differently, and
# the sources follow this machine's.
"$root/scripts/check_format.sh"

# The widget and end-to-end tests once more, under AddressSanitizer and UndefinedBehaviorSanitizer.
build_sanitized
ctest --test-dir "$build_sanitized" --no-tests=error --output-on-failure -j2 --timeout 300 -L "widget|e2e"

# Each fuzz target for a minute: the form loader, and random play of each program.
build_fuzz
ctest --test-dir "$root/build-fuzz" -L fuzz --no-tests=error --output-on-failure -j2

# The other releases, each with its own compilers and Qt.
"$root/scripts/release_matrix.sh"
