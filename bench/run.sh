#!/usr/bin/env bash
# Builds the programs and every benchmark, runs them all and writes their tables into
# bench/README.md: bench/run.sh [--quick] (--quick: a smoke run that prints the tables and writes
# none). bench/run.sh --screen-reader [--quick] runs the keys with a screen reader alone.
set -euo pipefail
source "$(dirname "$0")/../scripts/common.sh"

only_reader=0
reader_args=()
for a in "$@"; do
    case $a in
    --screen-reader) only_reader=1 ;;
    --quick | --print) reader_args+=("$a") ;;
    esac
done
args=()
for a in "$@"; do [ "$a" = --screen-reader ] || args+=("$a"); done

# The screen reader's session: the e2e test's own.
# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES xvfb python3-xlib libbenchmark-dev xdotool dbus-daemon dbus-bin \
    at-spi2-core orca speech-dispatcher openbox
build_all -DBUILD_TESTING=ON >/dev/null
# Debian's own interpreter, which has python3-xlib.
if [ $only_reader = 0 ]; then
    nice -n 10 /usr/bin/python3 "$root/bench/run.py" --build "$build" "${args[@]}"
fi
nice -n 10 /usr/bin/python3 "$root/bench/screen_reader.py" --build "$build" "${reader_args[@]}"
exec nice -n 10 /usr/bin/python3 "$root/bench/ticks.py" --build "$build" "${reader_args[@]}"
