#!/usr/bin/env bash
# Fails when a C or C++ file includes a file of a layer above its own, however the include is spelled
# (quotes or angle brackets, blanks around '#', '..' in the path, a path relative to the file, any file
# extension), and when a folder lies outside the table below.
#
# Each line of the table is a folder and the folders its files may include from, its own first; a
# folder stands for everything under it, and the longest folder that holds a file is the file's layer.
# "*" is every folder: tests, tools and benchmarks stand over all layers. A folder with nothing after
# its colon holds no code that may include the program's own files. Folders named by the rooted folder
# lines of .gitignore (build trees) are not looked at.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(
    "core: core resources/strings"
    "orologio: orologio core"
    "settings: settings core resources/strings"
    "resources: resources"
    "platform/system: platform/system resources/strings"
    "platform/drawing: platform/drawing platform/system resources/strings"
    "platform/instance: platform/instance platform/system"
    "platform/screen: platform/screen platform/system"
    "platform/components: platform/components platform/screen platform/drawing platform/instance platform/system"
    "forms: forms platform core orologio settings resources"
    "app: app forms platform core orologio settings resources"
    "tools/calc: tools/calc core orologio resources/strings"
    "tools: *"
    "tests: *"
    "bench: *"
    ".ci:"
    "cmake:"
    "docs:"
    "packaging:"
    "scripts:"
)

ignored=(-path ./.git)
if [ -f .gitignore ]; then
    while IFS= read -r pattern; do
        ignored+=(-o -path "./$pattern")
    done < <(sed -nE 's#^/([^/]+)/$#\1#p' .gitignore)
fi

find . \( "${ignored[@]}" \) -prune -o -type f -print | sed 's#^\./##' |
    LAYERS=$(printf '%s\n' "${layers[@]}") awk -v root="$(pwd -P)" -v logical="$(pwd)" '
function normalise(path,    parts, n, i, out, m, result) {
    n = split(path, parts, "/")
    m = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "" || parts[i] == ".") continue
        if (parts[i] == ".." && m > 0 && out[m] != "..") { m--; continue }
        out[++m] = parts[i]
    }
    result = ""
    for (i = 1; i <= m; i++) result = result (i > 1 ? "/" : "") out[i]
    return result
}
function dir_of(path) {
    return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : ""
}
function first_segment(path) {
    return path ~ /\// ? substr(path, 1, index(path, "/") - 1) : path
}
function under(path, folder) {
    return path == folder || index(path, folder "/") == 1
}
# The longest folder of the table that holds the path; "" when none does.
function layer_of(path,    k, best) {
    best = ""
    for (k in allowed) if (under(path, k) && length(k) > length(best)) best = k
    return best
}
function may_include(layer, path,    n, i, roots) {
    n = split(allowed[layer], roots, " ")
    for (i = 1; i <= n; i++) if (roots[i] == "*" || under(path, roots[i])) return 1
    return 0
}
function readable(path,    line, status) {
    status = (getline line < path)
    if (status >= 0) close(path)
    return status >= 0
}
function check(file, number, included, layer) {
    if (first_segment(included) == ".." ) {
        printf "%s:%d: includes \"%s\", outside the source tree\n", file, number, included > "/dev/stderr"
        failed = 1
    } else if (first_segment(included) in top && !may_include(layer, included)) {
        printf "%s:%d: includes %s, above the layer %s\n", file, number, included, layer > "/dev/stderr"
        failed = 1
    }
}
BEGIN {
    n = split(ENVIRON["LAYERS"], lines, "\n")
    for (i = 1; i <= n; i++) {
        if (lines[i] == "") continue
        folder = lines[i]; sub(/:.*/, "", folder)
        roots = lines[i]; sub(/^[^:]*:[ ]*/, "", roots)
        allowed[folder] = roots
    }
    failed = 0
}
{ tree[NR] = $0; if ($0 ~ /\//) top[first_segment($0)] = 1 }
END {
    for (t in top) {
        named = 0
        for (k in allowed) if (k == t || index(k, t "/") == 1) named = 1
        if (!named) {
            printf "%s/: a folder that the layer table of scripts/check-layers.sh does not name\n", t > "/dev/stderr"
            failed = 1
        }
    }
    for (f = 1; f <= NR; f++) {
        file = tree[f]
        plain = file; sub(/\.in$/, "", plain)
        if (plain !~ /\.(c|cc|cp|cpp|cxx|c\+\+|C|h|hh|hp|hpp|hxx|h\+\+|H|ipp|inl|inc|tcc|tpp|txx|ixx|cppm|ccm|cxxm|mpp)$/) continue
        layer = layer_of(file)
        if (layer == "") {
            printf "%s: C++ code in a folder that the layer table of scripts/check-layers.sh does not name\n", file > "/dev/stderr"
            failed = 1
            continue
        }
        number = 0
        while ((getline line < file) > 0) {
            number++
            if (line !~ /^[ \t]*#[ \t]*include[ \t]*[<"]/) continue
            sub(/^[ \t]*#[ \t]*include[ \t]*/, "", line)
            quoted = substr(line, 1, 1) == "\""
            path = substr(line, 2)
            if (quoted) sub(/".*/, "", path)
            else sub(/>.*/, "", path)
            if (substr(path, 1, 1) == "/") {
                if (index(path, root "/") == 1) path = substr(path, length(root) + 2)
                else if (index(path, logical "/") == 1) path = substr(path, length(logical) + 2)
                else continue
                check(file, number, normalise(path), layer)
                continue
            }
            # A quoted include is looked for beside the including file first, then under the include
            # roots, which hold the folders of this tree under their own names: both places count.
            beside = dir_of(file) == "" ? path : dir_of(file) "/" path
            if (quoted && readable(beside)) check(file, number, normalise(beside), layer)
            if (first_segment(normalise(path)) != "..") check(file, number, normalise(path), layer)
        }
        close(file)
    }
    exit failed
}'
