# Shared by play.sh and test.sh: the Debian packages each needs, installed when missing, and the build.

# One package a line, so that the lists read (and merge) easily.
BUILD_PACKAGES="
    cmake
    ninja-build
    g++
    qt6-base-dev
    qt6-wayland
    qt6-l10n-tools
    qt6-tools-dev
    gettext
    libxcb1-dev
    libx11-dev
    pkg-config
    librsvg2-bin
    fonts-liberation
    fonts-comic-neue
    fonts-linuxlibertine
"
TEST_PACKAGES="
    git
    xvfb
    weston
    xdotool
    imagemagick
    python3
    python3-xlib
    fontconfig
    fonts-dejavu-extra
    locales
    strace
    binutils
    dbus-daemon
    dbus-session-bus-common
    dbus-bin
    at-spi2-core
    python3-pyatspi
    orca
    speech-dispatcher
    openbox
    desktop-file-utils
    appstream
    man-db
    dpkg-dev
    build-essential
    debhelper
    file
    lintian
    autopkgtest
    diffoscope-minimal
    debootstrap
    clang
    libclang-rt-dev
    clang-format
    ccache
"

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"
build_sanitized="$root/build-sanitize"
# The builds' and the tests' jobs: the machine's cores, or a share of them where the release matrix
# runs roots side by side.
jobs=${GAMES_JOBS:-$(nproc)}

# A script or test that cannot run here exits with this status, and says why in its last line.
SKIPPED=77

# step NAME COMMAND...: runs one step of the test command and keeps how long it took.
step_times=()
current_step=
step() {
    local name=$1 started=$SECONDS before=${#skips[@]}
    shift
    echo "== $(date +%T) $name" >&2
    current_step=$name
    "$@"
    local line skipped=$((${#skips[@]} - before))
    line=$(printf '%-16s %5d s' "$name" $((SECONDS - started)))
    [ "$skipped" -eq 0 ] || line+=", $skipped skipped"
    step_times+=("$line")
}

# What did not run, and why: "<step>: [<test>: ]<the last line it printed>".
skips=()

# skippable COMMAND...: a script that exits $SKIPPED where it cannot run; kept as a skip, not a pass.
skippable() {
    local status=0 said
    said=$(mktemp)
    "$@" 2> >(tee "$said" >&2) || status=$?
    wait $! 2>/dev/null || true # the last of the script's lines is in the file
    if [ "$status" -eq "$SKIPPED" ]; then
        skips+=("$current_step: $(grep -v '^$' "$said" | tail -n 1)")
        status=0
    fi
    rm -f "$said"
    return "$status"
}

# run_ctest ARG...: ctest as it is, its closing lines included; each test it did not run is kept
# with the last line the test printed, which says why.
run_ctest() {
    local dir=. previous="" a out name why
    for a in "$@"; do
        [ "$previous" != --test-dir ] || dir=$a
        previous=$a
    done
    out=$(mktemp)
    ctest "$@" | tee "$out"
    while read -r name; do
        why=$(awk -v test="$name" '
            /^[0-9]+\/[0-9]+ Test: / { sub(/^[0-9]+\/[0-9]+ Test: /, ""); here = ($0 == test); next }
            here && /^Output:$/ { output = 1; getline; next }
            here && /^<end of output>$/ { print last; exit }
            here && output && NF { last = $0 }' "$dir/Testing/Temporary/LastTest.log")
        skips+=("$current_step: $name: ${why:-no reason given}")
    done < <(sed -n '/^The following tests did not run:/,/^$/ s/^[[:space:]]*[0-9]* - \(.*\) (.*)$/\1/p' "$out")
    rm -f "$out"
}

# The end of the test command: what ran, what was skipped and why. A skip is no pass: the command
# then ends with $SKIPPED; as root, where every package and every step is there to run, it fails.
print_summary() {
    echo "== the steps on $(nproc) cores:"
    printf '   %s\n' "${step_times[@]}"
    if [ ${#skips[@]} -eq 0 ]; then
        echo "== nothing was skipped"
        return 0
    fi
    echo "== skipped, so not passed:"
    printf '   %s\n' "${skips[@]}"
    if [ "$(id -u)" -eq 0 ]; then
        echo "== as root nothing may be skipped: failed" >&2
        return 1
    fi
    return "$SKIPPED"
}

# Installs what is missing as root; anyone else gets the one line to run, which installs them as
# root would: without the recommendations, which would pull in hundreds more (Java among them).
ensure_packages() {
    local missing=() install
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        install="apt-get install --no-install-recommends ${missing[*]}"
        echo "$(basename "$0") needs Debian packages that are missing here. Run this, then try again:" >&2
        # A minimal system has no sudo: the installer sets it up, for the first user, only where
        # root is given no password.
        if command -v sudo >/dev/null && id -nG | grep -qw sudo; then
            echo "  sudo apt-get update && sudo $install" >&2
        else
            echo "  su -c 'apt-get update && $install'" >&2
        fi
        exit 1
    fi
    echo "Installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    # Another apt run (a second build, an unattended upgrade) holds the lock for a while: wait for it.
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# configure_tree DIR [CMAKE_OPTION...]: one build tree of the sources, warnings as errors in CI.
configure_tree() {
    local dir=$1 extra=()
    shift
    [ "${CI:-}" = "true" ] && extra+=(-DGAMES_WERROR=ON)
    # Through a compiler cache where there is one: the same sources built again, from another clone
    # or in a fresh root, cost next to nothing. play.sh's too, so that play.sh and test.sh, which
    # share build/, give it the same compiler command and neither rebuilds all the other built.
    if command -v ccache >/dev/null; then
        extra+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
        export CCACHE_BASEDIR=$root CCACHE_NOHASHDIR=1
    fi
    cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DGAMES_PROGRAMS=vornel;ladrim;brenvik" \
        "${extra[@]}" "$@" >/dev/null
}

# The fuzz targets in a tree of their own: clang, libFuzzer, ASan and UBSan.
build_fuzz() {
    configure_tree "$root/build-fuzz" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DGAMES_FUZZ=ON -DBUILD_TESTING=ON
    cmake --build "$root/build-fuzz" -j "$jobs" --target fuzz_targets
}

# The programs and their tests under AddressSanitizer and UndefinedBehaviorSanitizer.
build_sanitized() {
    configure_tree "$build_sanitized" -DCMAKE_BUILD_TYPE=Debug -DGAMES_SANITIZE=ON -DBUILD_TESTING=ON
    cmake --build "$build_sanitized" -j "$jobs"
}

# Arguments go to CMake: play.sh builds without the tests, test.sh with them.
build_all() {
    configure_tree "$build" "$@"
    cmake --build "$build" -j "$jobs"
}

# Why no display server would take a game, found as the game finds it (the toolkit's platforms in
# its order: QT_QPA_PLATFORM, else Wayland then X where WAYLAND_DISPLAY is set or the session is a
# Wayland one, else X); empty when one would. An X display over the network is left to the game.
display_problem() {
    local platforms=${QT_QPA_PLATFORM:-} reasons="" reason p list
    if [ -z "$platforms" ]; then
        platforms=xcb
        if [ "${XDG_SESSION_TYPE:-}" = wayland ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
            platforms="wayland;xcb"
        fi
    fi
    IFS=';' read -ra list <<<"$platforms"
    for p in "${list[@]}"; do
        case ${p%%:*} in
            xcb) reason=$(x_problem) ;;
            wayland*) reason=$(wayland_problem) ;;
            *) reason="" ;;
        esac
        [ -z "$reason" ] && return 0
        reasons+="${reasons:+, and }$reason"
    done
    echo "$reasons"
}

x_problem() {
    if [ -z "${DISPLAY:-}" ]; then
        echo "DISPLAY is unset"
        return
    fi
    case $DISPLAY in
        :* | unix:*)
            # As libxcb does: the abstract socket first (all a chroot or container may share with
            # the server), then the socket file.
            local number=${DISPLAY#*:} socket
            socket=/tmp/.X11-unix/X${number%%.*}
            accepts "$socket" abstract || accepts "$socket" || echo "no X server at $DISPLAY"
            ;;
    esac
}

wayland_problem() {
    [ -n "${WAYLAND_SOCKET:-}" ] && return
    local name=${WAYLAND_DISPLAY:-wayland-0} path
    case $name in
        /*) path=$name ;;
        *)
            if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
                echo "XDG_RUNTIME_DIR is unset, so no Wayland display $name"
                return
            fi
            path=$XDG_RUNTIME_DIR/$name
            ;;
    esac
    accepts "$path" || echo "no Wayland compositor at $name"
}

# Whether a Unix socket takes a connection; with "abstract", the socket of that name in the abstract
# namespace (perl is part of every Debian system).
accepts() {
    perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Peer => ($ARGV[1] ? "\0" : "") . $ARGV[0]) or exit 1' \
        "$1" "${2:-}" 2>/dev/null
}
