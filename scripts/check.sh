#!/bin/sh
# Checks that need no build: includes that run against the layers.
#   scripts/check.sh
set -eu
cd "$(dirname "$0")/.."

echo "== includes =="
scripts/check-includes.sh
