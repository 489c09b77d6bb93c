#!/usr/bin/env bash
# Prepares a Debian 12 machine to build Staverly: installs the packages the
# build needs (only those missing) and fetches the Bravura music font.
# Safe to run again; it does nothing when everything is in place.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

packages=(
    build-essential cmake pkg-config ccache lld
    clang
    juce-modules-source fst-dev
    libgtest-dev libgmock-dev
    libasound2-dev libfreetype-dev libfontconfig1-dev
    libx11-dev libxext-dev libxinerama-dev libxrandr-dev libxcursor-dev
    libxcomposite-dev libxrender-dev libxtst-dev
    libpng-dev libjpeg-dev zlib1g-dev libflac-dev libvorbis-dev libogg-dev
    libxml2-dev libxml2-utils
    libcairo2-dev libcups2-dev poppler-utils
    libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good
    fonts-liberation2 fonts-wqy-zenhei
    xvfb xauth
    timgm6mb-soundfont fluid-soundfont-gm fluidsynth libfluidsynth-dev valgrind
    lame
    dragonfly-reverb-vst zynaddsubfx-vst lsp-plugins-vst
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
command -v npm >/dev/null 2>&1 || missing+=(npm)

if [ ${#missing[@]} -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The music font: Bravura (SIL Open Font License) from its npm package.
font="$root/.deps/fonts/Bravura.otf"
if [ ! -s "$font" ]; then
    echo "setup: fetching the Bravura music font"
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    (cd "$work" && npm pack --silent @vexflow-fonts/bravura@1.0.2 >/dev/null)
    tar -xzf "$work"/vexflow-fonts-bravura-1.0.2.tgz -C "$work"
    mkdir -p "$(dirname "$font")"
    cp "$work/package/bravura.otf" "$font.tmp"
    cp "$work/package/LICENSE.txt" "$root/.deps/fonts/Bravura-LICENSE.txt"
    mv "$font.tmp" "$font"
fi
