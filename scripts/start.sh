#!/usr/bin/env bash
# Builds everything and starts the workbench; arguments are passed on (a document to open).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
if [ -x build/bin/orvane ]; then
    exec build/bin/orvane "$@"
fi
exec build/bin/orvane-cli --help
