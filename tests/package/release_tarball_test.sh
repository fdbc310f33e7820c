#!/usr/bin/env bash
# scripts/release_tarball.sh makes the same bytes of the same commit from two clones, under two
# umasks, time zones and locales, and from a clone without tags, of its HEAD; the tarball holds upstream's sources alone, under one folder,
# with the commit's time, root as owner, plain modes, and that time written into cmake/source_date.
# The commit is one of the sources as they stand, so that uncommitted work is tested too. Run as
# root, it starts from a copy of the sources owned by another user, as a user's own clone is under
# sudo: what the test makes of them is its runner's, which git asks of a repository.
# Usage: tests/package/release_tarball_test.sh OUT   (exits 77, skipped, without git)
set -euo pipefail
out=$(realpath "${1:?usage: $0 OUT}")
source=$(cd "$(dirname "$0")/../.." && pwd)
command -v git >/dev/null || { echo "No git here: skipped." >&2; exit 77; }

rm -rf "$out"
mkdir -p "$out"
export GIT_CONFIG_NOSYSTEM=1 HOME=$out
sources() { tar -C "$1" --exclude=./.git --exclude=./build --exclude='./build-*' --exclude=__pycache__ -cf - .; }
if [ "$(id -u)" -eq 0 ]; then
    mkdir "$out/users-clone"
    sources "$source" | tar -C "$out/users-clone" -xf -
    chown -R 65534:65534 "$out/users-clone"
    source=$out/users-clone
fi
git init -q "$out/repository"
sources "$source" | tar -C "$out/repository" --no-same-owner -xf -
git -C "$out/repository" add -A
GIT_AUTHOR_DATE=@1797379200 GIT_COMMITTER_DATE=@1797379200 git -C "$out/repository" \
    -c user.name=test -c user.email=test@example.org commit -q -m release
git -C "$out/repository" tag v1.0

# make CLONE UMASK TZ LOCALE: the tarball of v1.0 from a clone of its own
make() {
    (
        umask "$2"
        git clone -q "$out/repository" "$out/$1"
        cd "$out/$1"
        TZ=$3 LANG=$4 LC_ALL=$4 scripts/release_tarball.sh v1.0 "$out/$1.tar.gz" >/dev/null
    )
}
make a 022 UTC C.UTF-8
make b/a/longer/folder 077 XYZ-13 C

failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }
cmp "$out/a.tar.gz" "$out/b/a/longer/folder.tar.gz" || fail "the two tarballs differ"
# A fresh clone of a project that has tagged no release: HEAD by default, named by its version.
git clone -q --no-tags "$out/repository" "$out/untagged"
(cd "$out/untagged" && scripts/release_tarball.sh >/dev/null) || fail "no tarball of an untagged HEAD"
cmp "$out/a.tar.gz" "$out/untagged/vornel-ladrim-brenvik-1.0.tar.gz" || fail "HEAD's tarball is not v1.0's"

listing=$(TZ=UTC tar -tvzf "$out/a.tar.gz" --numeric-owner --full-time)
outside=$(awk '$6 !~ /^vornel-ladrim-brenvik-1\.0\//' <<<"$listing")
[ -z "$outside" ] || fail "entries outside vornel-ladrim-brenvik-1.0/: $outside"
for excluded in debian .ci .gitattributes; do
    ! grep -q " vornel-ladrim-brenvik-1\.0/$excluded\(/\|$\)" <<<"$listing" || fail "the tarball holds $excluded"
done
grep -q " vornel-ladrim-brenvik-1\.0/CMakeLists.txt$" <<<"$listing" || fail "no CMakeLists.txt"
# All the rest of the commit, none of it left out.
upstream=$(git -C "$out/repository" ls-files | grep -v -e '^debian/' -e '^\.ci/' -e '^\.gitattributes$' | sort)
held=$(tar -tzf "$out/a.tar.gz" | sed -n 's|^vornel-ladrim-brenvik-1\.0/\(.*[^/]\)$|\1|p' | sort)
[ "$upstream" = "$held" ] || fail "files of the commit left out, or others held: $(diff <(echo "$upstream") <(echo "$held") | head -n 5)"
odd=$(awk '$2 != "0/0" || $1 !~ /^(-rw-r--r--|-rwxr-xr-x|drwxr-xr-x)$/ || $4 != "2026-12-16" { print }' <<<"$listing")
[ -z "$odd" ] || fail "entries of another owner, mode or time: $(head -n 5 <<<"$odd")"
date=$(tar -xzOf "$out/a.tar.gz" vornel-ladrim-brenvik-1.0/cmake/source_date)
[ "$date" = 1797379200 ] || fail "cmake/source_date says '$date'"
[ "$(od -An -tx1 -j4 -N4 "$out/a.tar.gz" | tr -d ' ')" = 00000000 ] || fail "gzip wrote a time"
[ "$failed" -eq 0 ] && echo "ok: the release tarball is the same from both clones, and upstream's alone"
exit $failed
