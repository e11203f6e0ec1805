#!/usr/bin/env bash
# Fails when a file of a layer includes a file of a layer above its own. Each line below is a folder and
# the folders its files may include from (its own first); tests, tools and benchmarks stand over all.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(
    "core: core resources/strings"
    "settings: settings core resources/strings"
    "resources: resources"
    "platform/system: platform/system resources/strings"
    "platform/drawing: platform/drawing platform/system resources/strings"
    "platform/instance: platform/instance platform/system"
    "platform/screen: platform/screen platform/system"
    "platform/components: platform/components platform/screen platform/drawing platform/instance platform/system"
    "forms: forms platform core settings resources"
    "app: app forms platform core settings resources"
)

failed=0
for line in "${layers[@]}"; do
    folder=${line%%:*}
    read -r -a allowed <<<"${line#*:}"
    while IFS=: read -r file number included; do
        ok=0
        for root in "${allowed[@]}"; do
            [[ $included == "$root"/* ]] && ok=1
        done
        if [ $ok -eq 0 ]; then
            echo "$file:$number: includes $included, above the layer $folder" >&2
            failed=1
        fi
    done < <(grep -rnoE --include='*.h' --include='*.cpp' '^#include "[^"]+"' "$folder" |
                 sed -E 's/#include "([^"]+)"/\1/')
done
exit $failed
