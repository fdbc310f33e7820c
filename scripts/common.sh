# Shared by play.sh and test.sh: the Debian packages each needs, installed when missing, and the build.

# One package a line, so that the lists read (and merge) easily.
BUILD_PACKAGES="
    cmake
    ninja-build
    g++
    qt6-base-dev
    librsvg2-bin
    fonts-liberation
    fonts-comic-neue
    fonts-linuxlibertine
"
TEST_PACKAGES="
    xvfb
    xdotool
    imagemagick
    python3
    python3-xlib
    fontconfig
    desktop-file-utils
    appstream
    man-db
    dpkg-dev
    file
    lintian
    debootstrap
    clang
    libclang-rt-14-dev
"

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build"

# Installs what is missing as root; anyone else gets the one line to run.
ensure_packages() {
    local missing=()
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing packages. Run this, then try again:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    echo "Installing ${missing[*]}" >&2
    export DEBIAN_FRONTEND=noninteractive
    # Another apt run (a second build, an unattended upgrade) holds the lock for a while: wait for it.
    apt-get -o DPkg::Lock::Timeout=600 update -qq
    apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# The fuzz targets in a tree of their own: clang, libFuzzer, ASan and UBSan.
build_fuzz() {
    local extra=()
    [ "${CI:-}" = "true" ] && extra+=(-DGAMES_WERROR=ON)
    cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_CXX_COMPILER=clang++ -DGAMES_FUZZ=ON -DBUILD_TESTING=ON "${extra[@]}" >/dev/null
    cmake --build "$root/build-fuzz" --target fuzz_targets
}

# Arguments go to CMake: play.sh builds without the tests, test.sh with them.
build_all() {
    local extra=("$@")
    [ "${CI:-}" = "true" ] && extra+=(-DGAMES_WERROR=ON)
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "-DGAMES_PROGRAMS=vornel;ladrim;brenvik" \
        "${extra[@]}" >/dev/null
    cmake --build "$build"
}
