#!/usr/bin/env bash
# Builds and runs every test: formatting, the normal build, then the whole suite again under
# AddressSanitizer + UndefinedBehaviorSanitizer together with short fuzzing runs.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test

echo "== formatting"
find core orologio settings platform resources forms app tools bench tests \
    \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 -r clang-format --dry-run --Werror

echo "== layers"
bash scripts/check-layers.sh
bash scripts/check-layers-test.sh

echo "== normal build"
cmake --preset normal >/dev/null
cmake --build --preset normal
ctest --preset normal

echo "== sanitizer build"
cmake --preset sanitize >/dev/null
cmake --build --preset sanitize
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
ctest --preset sanitize
