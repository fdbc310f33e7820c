#!/usr/bin/env bash
# Builds everything and runs every test: the layer's and the games' widget tests, headless, and
# each game end to end in its own X server, in a release tree; checks the C++ layout; runs the
# widget and end-to-end tests again in a sanitizer tree; then each fuzz target for a minute in a
# clang tree; then the release tree once more inside a fresh root of each other Debian release
# that players run.
# `./test.sh --release-tree` runs the release tree alone, as the release matrix does in each root.
# Each step's time is printed as it ends, and at the end all of them, then what was skipped and why.
# Exits 0 when everything ran and passed, 77 when what ran passed but something was skipped (as
# root that fails: nothing is skipped there), and another non-zero status when anything fails.
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

case ${1:-} in
    "" | --release-tree) ;;
    *)
        echo "usage: $0 [--release-tree]" >&2
        exit 2
        ;;
esac

# An end-to-end test counts as two processors, yet mostly waits on its X server and program: on a
# machine of fewer than four cores two run at once all the same. A fuzz target computes all the
# time: one a core.
tests() { run_ctest --no-tests=error --output-on-failure -j "$((jobs < 4 ? 4 : jobs))" "$@"; }
fuzz_runs() { run_ctest --no-tests=error --output-on-failure -j "$jobs" "$@"; }

# shellcheck disable=SC2086
step packages ensure_packages $BUILD_PACKAGES $TEST_PACKAGES

# The other releases' roots, made meanwhile for the release matrix at the end: the first time on a
# machine that is minutes of downloads and unpacking, which the builds and tests need not wait for.
# In a process group of its own, so that a failure here stops all of it.
roots_job=
if [ "${1:-}" != --release-tree ] && [ "$(id -u)" -eq 0 ]; then
    roots_log=$(mktemp) roots_status=$(mktemp)
    # shellcheck disable=SC2016
    setsid sh -c '"$0" --roots; echo $? >"$1"' "$root/scripts/release_matrix.sh" "$roots_status" \
        >"$roots_log" 2>&1 &
    roots_job=$!
    trap '[ -z "$roots_job" ] || kill -- "-$roots_job" 2>/dev/null || true' EXIT
fi

step build build_all -DBUILD_TESTING=ON
step tests tests --test-dir "$build" --timeout 300
# The sources' layout. The clang-format of each supported release lays them out alike, so the check
# runs on every host, and in each root of the release matrix with that release's clang-format.
step format "$root/scripts/check_format.sh"
if [ "${1:-}" = --release-tree ]; then
    print_summary
    exit
fi

# The widget and end-to-end tests once more, under AddressSanitizer and UndefinedBehaviorSanitizer.
step sanitizer-build build_sanitized
step sanitizer-tests tests --test-dir "$build_sanitized" --timeout 300 -L "widget|e2e"

# Each fuzz target for a minute: the form loader, and random play of each program.
step fuzz-build build_fuzz
step fuzz-runs fuzz_runs --test-dir "$root/build-fuzz" -L fuzz

# The other releases, each with its own compilers and Qt.
release_roots() {
    local status
    [ -n "$roots_job" ] || return 0
    # Its status comes from its file: the shell forgets a job that ended long ago once another of
    # its children is given the same process number, which a busy machine soon does.
    wait "$roots_job" 2>/dev/null || true
    roots_job=
    cat "$roots_log" >&2
    status=$(cat "$roots_status")
    rm -f "$roots_log" "$roots_status"
    return "${status:-1}"
}
step release-roots release_roots
step release-matrix skippable "$root/scripts/release_matrix.sh"
print_summary
