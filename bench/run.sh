#!/usr/bin/env bash
# Builds the programs and every benchmark, runs them all and writes their table into
# bench/README.md: bench/run.sh [--quick] (--quick: a smoke run that prints a table and writes none).
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES xvfb python3-xlib libbenchmark-dev
build_all -DBUILD_TESTING=ON >/dev/null
# Debian's own interpreter, which has python3-xlib.
exec nice -n 10 /usr/bin/python3 "$root/bench/run.py" --build "$build" "$@"
