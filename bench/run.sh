#!/usr/bin/env bash
# Builds the programs and every benchmark, runs them all and writes their table into
# bench/README.md: bench/run.sh [--quick] (--quick: a smoke run that prints a table and writes none).
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES xvfb python3-xlib libbenchmark-dev
build_all -DBUILD_TESTING=ON >/dev/null
# The programs again without each cache in turn, to set each event beside itself without it.
without=()
for cache in radio_looks ellipse_stamps font_warmup; do
    tree=$root/build-bench-without-$cache
    configure_tree "$tree" -DGAMES_BENCH_WITHOUT=$cache
    cmake --build "$tree" >/dev/null
    without+=(--without "$cache=$tree")
done
# Debian's own interpreter, which has python3-xlib.
exec nice -n 10 /usr/bin/python3 "$root/bench/run.py" --build "$build" "${without[@]}" "$@"
