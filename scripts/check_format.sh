#!/usr/bin/env bash
# Checks that the C++ sources are laid out as .clang-format says: names each line that is not, and
# exits non-zero. To lay them out: clang-format -i $(git ls-files '*.cpp' '*.h')
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files -z '*.cpp' '*.h'
else
    find . \( -path ./.git -o -path ./build -o -path './build-*' \) -prune -o \
        \( -name '*.cpp' -o -name '*.h' \) -print0
fi | xargs -0 clang-format --dry-run --Werror
