#!/usr/bin/env bash
# Builds Bevometro and starts it. Installs and builds only what the program needs: no tests, no benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset run >/dev/null
cmake --build --preset run --target bevometro
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    cmake --build --preset run --target bevometro-screenshots >/dev/null
    echo "No display here (neither DISPLAY nor WAYLAND_DISPLAY is set), so Bevometro cannot open its window." >&2
    echo "The screenshots in docs/ show it; make them anew with: build/run/tools/screenshots/bevometro-screenshots docs" >&2
    exit 1
fi
exec build/run/app/bevometro
