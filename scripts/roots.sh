# Throwaway Debian roots for the package test and the release matrix, shared by both: each release
# is bootstrapped once per machine into the cache, then copied for every run.

# GAMES_ROOTS_CACHE puts the cache elsewhere: a fresh folder for a run from nothing.
roots_cache=${GAMES_ROOTS_CACHE:-/var/cache/vornel-ladrim-brenvik}

# The mirror that this machine's apt uses.
debian_mirror() {
    local uri
    uri=$(awk '/^deb[ \t]/ && $0 !~ /security/ { print ($2 ~ /^\[/ ? $3 : $2); exit }' \
        /etc/apt/sources.list 2>/dev/null || true)
    [ -n "$uri" ] || uri=$(cat /etc/apt/sources.list.d/*.sources 2>/dev/null |
        awk 'tolower($1) == "uris:" && $2 !~ /security/ { print $2; exit }')
    echo "$uri"
}

# The release a root runs, as debootstrap names it. Unstable calls itself by the next release's
# name in VERSION_CODENAME, and says "sid" only in its pretty name.
release_of() {
    local dir=${1:-} PRETTY_NAME="" VERSION_CODENAME=""
    # shellcheck disable=SC1091
    . "$dir/etc/os-release"
    case $PRETTY_NAME in
        */sid*) echo sid ;;
        *) echo "$VERSION_CODENAME" ;;
    esac
}

# base_root RELEASE: prints the cached minimal root of RELEASE, bootstrapping it the first time.
base_root() {
    local release=$1 base=$roots_cache/$1 mirror
    mkdir -p "$roots_cache"
    (
        flock 8
        [ -d "$base" ] && exit 0
        mirror=$(debian_mirror)
        echo "== debootstrap $release from $mirror into $base (once per machine)" >&2
        rm -rf "$base.new"
        debootstrap --variant=minbase "$release" "$base.new" "$mirror" >"$roots_cache/$release.log" 2>&1 ||
            { tail -n 20 "$roots_cache/$release.log" >&2; exit 1; }
        # A throwaway root needs no fsync after every file that dpkg unpacks.
        echo force-unsafe-io >"$base.new/etc/dpkg/dpkg.cfg.d/unsafe-io"
        # A frozen mirror serves unstable with a Release file past its date; a test root may take it.
        echo 'Acquire::Check-Valid-Until "false";' >"$base.new/etc/apt/apt.conf.d/80valid-until"
        mv "$base.new" "$base"
    ) 8>"$roots_cache/$release.lock" || return 1
    echo "$base"
}

# derived_root RELEASE NAME KEY SETUP: prints the release's base root with SETUP done to it (a
# command given the new root's path, which chroots into it as it needs), kept as <release>-NAME-KEY:
# made once per machine and again whenever KEY changes. apt's downloads stay in the archives.
derived_root() {
    local release=$1 name=$2 key=$3 setup=$4 base derived=$roots_cache/$1-$2-$3
    base=$(base_root "$release") || return 1
    (
        flock 8
        [ -d "$derived" ] && exit 0
        echo "== $(date +%T) $release: the $name root, once per machine" >&2
        # A run stopped half way may have left its mounts behind.
        if mountpoint -q "$derived.new/var/cache/apt/archives"; then umount -l "$derived.new/var/cache/apt/archives"; fi
        if mountpoint -q "$derived.new/proc"; then umount -l "$derived.new/proc"; fi
        rm -rf "$roots_cache/$release-$name" "$roots_cache/$release-$name-"*
        cp -a "$base" "$derived.new"
        cp /etc/resolv.conf "$derived.new/etc/resolv.conf"
        # One release's downloads apart from another's: two roots made side by side would otherwise
        # take each other's apt lock.
        mkdir -p "$roots_cache/archives-$release"
        mount -t proc proc "$derived.new/proc"
        mount --bind "$roots_cache/archives-$release" "$derived.new/var/cache/apt/archives"
        status=0
        "$setup" "$derived.new" >"$roots_cache/$release-$name.log" 2>&1 || status=$?
        umount "$derived.new/var/cache/apt/archives" "$derived.new/proc"
        [ "$status" -eq 0 ] || { tail -n 30 "$roots_cache/$release-$name.log" >&2; exit 1; }
        mv "$derived.new" "$derived"
    ) 8>"$roots_cache/$release-$name.lock" || return 1
    echo "$derived"
}

# in_root ROOT COMMAND...: COMMAND inside ROOT, as root, with a clean environment.
in_root() {
    local root=$1
    shift
    chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 "$@"
}

# What a builder's root holds: build-essential and the build dependencies of $source's package (of
# its backport, on a release before unstable), and the compiler cache that the test command's trees
# use, which satisfies none of them.
# Each step's status is passed on by hand: a setup runs where errexit does not hold.
build_setup() {
    local status=0
    mkdir -p "$1/tmp/control" && cp -r "$source/debian" "$1/tmp/control/" &&
        "$source/scripts/backport.sh" "$1/tmp/control" "$(release_of "$1")" &&
        in_root "$1" apt-get -qq update &&
        in_root "$1" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
            build-essential ccache &&
        in_root "$1" env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y -qq --no-install-recommends \
            /tmp/control || status=$?
    rm -rf "$1/tmp/control"
    return "$status"
}

# builder_root RELEASE: prints the release's root for the package test's build, made once per
# machine and again whenever debian/control changes.
builder_root() {
    derived_root "$1" build "$(md5sum <"$source/debian/control" | cut -c1-12)" build_setup
}
