#!/usr/bin/env bash
# Builds everything and makes the Debian package from the build in build/; prints the package's
# path. Install it with `apt install ./orvane_*.deb`.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
(cd build && cpack -G DEB)
ls -1 "$PWD"/build/orvane_*.deb
