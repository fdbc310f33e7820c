#!/usr/bin/env bash
# Builds the games and starts the one named: ./play.sh vornel | ladrim | brenvik
set -euo pipefail
source "$(dirname "$0")/scripts/common.sh"

game=${1:-}
case "$game" in
    vornel | ladrim | brenvik) ;;
    *)
        echo "usage: $0 vornel|ladrim|brenvik" >&2
        exit 2
        ;;
esac

# Before a build of minutes: the game would only say this at its end.
reason=$(display_problem)
if [ -n "$reason" ]; then
    echo "$game: cannot open a display ($reason)" >&2
    exit 1
fi

if [ ! -f "$root/$game/CMakeLists.txt" ]; then
    echo "$game is not built yet." >&2
    exit 1
fi

# shellcheck disable=SC2086
ensure_packages $BUILD_PACKAGES
build_all -DBUILD_TESTING=OFF
exec "$build/bin/$game"
