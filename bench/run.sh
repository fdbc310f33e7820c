#!/usr/bin/env bash
# Builds the programs and every benchmark, runs them all and writes their table into
# bench/README.md: bench/run.sh [--quick] (--quick: a smoke run that prints a table and writes none).
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES xvfb python3-xlib libbenchmark-dev
build_all -DBUILD_TESTING=ON >/dev/null
# The programs again without the painter-state cache, to set each event beside itself without it.
tree=$root/build-bench-without-painter_state
configure_tree "$tree" -DBUILD_TESTING=ON -DGAMES_BENCH_WITHOUT_PAINTER_STATE=ON
cmake --build "$tree" >/dev/null
# Debian's own interpreter, which has python3-xlib.
exec nice -n 10 /usr/bin/python3 "$root/bench/run.py" --build "$build" --without "painter_state=$tree" "$@"
