#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release files of the committed source into dist/: the static
# engine and tools for x86-64 and 64-bit ARM Linux, the Windows ones, the two
# Debian packages and SHA256SUMS. Every engine is checked through a pipe and
# every build's bench signature must equal the one the history records (ARM
# under qemu-aarch64, Windows under wine) before the sums are written; dist/
# appears only when all of it passed.
#
# usage: tools/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

fail() {
    echo "tools/release.sh: $*" >&2
    exit 1
}

for program in cmake g++ aarch64-linux-gnu-g++ x86_64-w64-mingw32-g++ wine qemu-aarch64 \
    dpkg-shlibdeps file python3 git; do
    command -v "$program" >/dev/null ||
        fail "$program is missing; it needs Debian's g++ cmake g++-aarch64-linux-gnu mingw-w64 wine qemu-user dpkg-dev file python3 git"
done
# A release is the committed source and nothing else: no edits, no stray
# files that a build's source lists would pick up, no old build trees.
[[ -z $(git status --porcelain) ]] || fail "the work tree has uncommitted changes or untracked files"
expected=$(git log -1 --grep='^Bench: [0-9]' --format=%B | sed -n 's/^Bench: \([0-9]*\)$/\1/p' | head -n 1)
[[ -n $expected ]] || fail "no commit in the history records the bench signature (Bench: N)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git archive HEAD | tar -x -C "$work"
cd "$work"

cmake -S . -B build-linux -DKORVANE_STATIC=ON -DKORVANE_BUILD_TESTS=OFF
cmake --build build-linux -j4
cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake
cmake --build build-arm64 -j4
cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
cmake --build build-windows -j4

version=$(build-linux/korvane-tools version)
version=${version#korvane }
dist=$work/dist
mkdir "$dist"

# Copies a build's programs into dist/ under their release names, as the
# install rules leave them and stripped of their symbols.
stage() {
    local build=$1 platform=$2 suffix=$3
    cmake --install "$build" --prefix "$work/stage-$platform" --strip
    for program in korvane korvane-tools; do
        cp "$work/stage-$platform/bin/$program$suffix" "$dist/$program-$version-$platform$suffix"
    done
}
stage build-linux linux-x86-64 ""
stage build-arm64 linux-arm64 ""
stage build-windows windows-x86-64 .exe
(cd build-linux && cpack -B "$dist/packages")
(cd build-arm64 && cpack -B "$dist/packages")
mv "$dist"/packages/korvane_*.deb "$dist"
rm -rf "$dist/packages"

cd "$dist"
linux_tools=./korvane-tools-$version-linux-x86-64
actual=$("$linux_tools" bench | awk '$1 == "bench" { print $3 }')
[[ $actual == "$expected" ]] || fail "x86-64 bench signature $actual, the history records $expected"
echo "x86-64: bench $actual nodes, as recorded"
checker=$work/tests/cross/check_uci_build.py
python3 "$checker" --engine "./korvane-$version-linux-x86-64"
python3 "$checker" --engine "qemu-aarch64 ./korvane-$version-linux-arm64" \
    --tools "qemu-aarch64 ./korvane-tools-$version-linux-arm64" \
    --reference-tools "$linux_tools" --timeout-scale 3
python3 "$checker" \
    --engine "wine $work/build-windows/korvane-pipe-host.exe ./korvane-$version-windows-x86-64.exe" \
    --tools "wine ./korvane-tools-$version-windows-x86-64.exe" --reference-tools "$linux_tools"

sha256sum -- * >SHA256SUMS
rm -rf "$root/dist"
mv "$dist" "$root/dist"
echo "release $version:"
ls -l "$root/dist"
