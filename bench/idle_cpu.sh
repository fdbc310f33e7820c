#!/usr/bin/env bash
# CPU time each program uses while it sits idle in a window for a while: ./bench/idle_cpu.sh [seconds]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-10}
runtime=$(mktemp -d)
chmod 700 "$runtime"
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x768x24 -noreset -nolisten tcp 2>/dev/null)
read -r display <&3
trap 'kill %1 2>/dev/null || true; rm -rf "$runtime"' EXIT
for game in vornel ladrim brenvik; do
    [ -x "$root/build/bin/$game" ] || continue
    DISPLAY=":$display" XDG_RUNTIME_DIR="$runtime" \
        /usr/bin/time -f "$game: %U s user, %S s system, %M KiB peak over ${seconds} s" \
        timeout -s INT "$seconds" "$root/build/bin/$game" || true
done
