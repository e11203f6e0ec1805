#!/usr/bin/env bash
# Builds Bevometro and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset normal >/dev/null
cmake --build build/release --target bevometro
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cmake --build build/release --target bevometro-screenshots >/dev/null
    echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so Bevometro cannot open its window." >&2
    echo "The screenshots in docs/ show it; make them anew with: build/release/tools/screenshots/bevometro-screenshots docs" >&2
    exit 1
fi
exec build/release/app/bevometro
