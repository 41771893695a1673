#!/usr/bin/env bash
# Installs the Debian packages that building, testing and packaging Orvane and Brellis need, and only
# those that are missing, so running it again costs nothing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-svg-dev libgl-dev qt6-translations-l10n
    libasio-dev
    nlohmann-json3-dev libpugixml-dev
    # Lays out imported nets that come without a usable drawing.
    libgraphviz-dev
    libsodium-dev
    libsqlite3-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    fonts-dejavu-core
    librsvg2-bin dpkg-dev
    # The validators the install_tree test runs on the installed desktop files; without them it
    # is skipped.
    desktop-file-utils shared-mime-info libxml2-utils
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
