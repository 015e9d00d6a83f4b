#!/usr/bin/env bash
# Installs the Debian packages the project needs (only those missing), then configures and builds
# into build/. Quiet when there is nothing to do; the build log is printed only when the build fails.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    cmake g++ make pkg-config
    qt6-base-dev qt6-qpa-plugins fonts-dejavu-core
    libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-utils firebird3.0-server
    googletest libgtest-dev libbenchmark-dev
    util-linux hyperfine time
    dpkg-dev help2man librsvg2-bin lintian desktop-file-utils man-db groff-base bsdextrautils
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done

if ((${#missing[@]})); then
    sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo=(sudo)
    fi
    echo "Installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >/dev/null
fi

if [ ! -f build/CMakeCache.txt ]; then
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >build-configure.log 2>&1 || {
        cat build-configure.log
        exit 1
    }
    mv build-configure.log build/configure.log
fi

jobs=$(nproc 2>/dev/null || echo 2)
if ! cmake --build build -j"$jobs" >build/build.log 2>&1; then
    cat build/build.log
    exit 1
fi
