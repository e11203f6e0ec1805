#!/usr/bin/env bash
# Fails when a C or C++ file reaches a file of a layer above its own, or Qt from a layer without it, and
# when a folder lies outside the table below. What a file reaches is what the compiler includes: each
# source is preprocessed with its own compile command from compile_commands.json (-M -MG, so headers
# that the build generates need not exist yet), each header with the command of a source beside it, and
# every file opened on the way counts, through any spelling, macro, splice or symlink (paths are resolved
# to where the file really is).
#
#   scripts/check-layers.sh            the whole tree
#   scripts/check-layers.sh FILE...    only these (paths from the top of the tree) are preprocessed
#
# Each line of the table is a folder and what its files may reach, its own folder first; a folder stands
# for everything under it, and the longest folder that holds a file is the file's layer. "<Qt>" is Qt's
# headers; other system headers are open to all. "*" is everything: tests, tools and benchmarks stand
# over all layers. A folder with nothing after its colon holds no code that may include the program's
# own files. Folders named by the rooted folder lines of .gitignore (build trees) are not looked at; a
# file generated in the build tree counts as one of the source folder that the build tree mirrors.
set -euo pipefail
cd "$(dirname "$0")/.."

layers=(
    "lingue: lingue"
    "core: core lingue resources/strings"
    "orologio: orologio core lingue resources/strings"
    "settings: settings core lingue resources/strings"
    "resources: resources <Qt>"
    "resources/strings: resources/strings lingue"
    "platform/system: platform/system lingue resources/strings <Qt>"
    "platform/drawing: platform/drawing platform/system lingue resources/strings <Qt>"
    "platform/instance: platform/instance platform/system lingue <Qt>"
    "platform/screen: platform/screen platform/system lingue <Qt>"
    "platform/components: platform/components platform/screen platform/drawing platform/instance platform/system lingue <Qt>"
    "forms: forms platform orologio core lingue settings resources <Qt>"
    "app: app forms platform orologio core lingue settings resources <Qt>"
    "tools/calc: tools/calc orologio core lingue resources/strings"
    "tools: *"
    "tests: *"
    "bench: *"
    ".ci:"
    "cmake:"
    "docs:"
    "po:"
    "packaging:"
    "scripts:"
)
build=build/release
sources='\.(c|cc|cp|cpp|cxx|c\+\+|C|h|hh|hp|hpp|hxx|h\+\+|H|ipp|inl|inc|tcc|tpp|txx|ixx|cppm|ccm|cxxm|mpp)(\.in)?$'

root=$(pwd -P)
failed=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Configuring is cheap and gives every source its compile command; nothing is built.
if [ -f "$build/build.ninja" ] && [ -f "$build/compile_commands.json" ]; then
    cmake --build "$build" --target build.ninja >/dev/null
else
    cmake --preset normal >/dev/null
fi

ignored=(-path ./.git)
if [ -f .gitignore ]; then
    while IFS= read -r pattern; do
        ignored+=(-o -path "./$pattern")
    done < <(sed -nE 's#^/([^/]+)/$#\1#p' .gitignore)
fi
find . \( "${ignored[@]}" \) -prune -o \( -type f -o -type l \) -print | sed 's#^\./##' | sort >"$work/tree"
if [ $# -gt 0 ]; then
    printf '%s\n' "$@" | { grep -E "$sources" || true; } >"$work/checked"
else
    grep -E "$sources" "$work/tree" >"$work/checked" || true
fi

# The folders of the table, the folder rules and, for each checked file, the layer it belongs to.
LAYERS=$(printf '%s\n' "${layers[@]}") awk -v checked="$work/checked" -v layered="$work/layered" '
function under(path, folder) { return path == folder || index(path, folder "/") == 1 }
function first_segment(path) { return path ~ /\// ? substr(path, 1, index(path, "/") - 1) : path }
BEGIN {
    n = split(ENVIRON["LAYERS"], lines, "\n")
    for (i = 1; i <= n; i++) { folder = lines[i]; sub(/:.*/, "", folder); named[folder] = 1 }
    failed = 0
}
$0 ~ /\// { top[first_segment($0)] = 1 }
END {
    for (t in top) {
        found = 0
        for (k in named) if (under(k, t)) found = 1
        if (!found) {
            printf "%s/: a folder that the layer table of scripts/check-layers.sh does not name\n", t > "/dev/stderr"
            failed = 1
        }
    }
    while ((getline file < checked) > 0) {
        best = ""
        for (k in named) if (under(file, k) && length(k) > length(best)) best = k
        if (best == "") {
            printf "%s: C++ code in a folder that the layer table of scripts/check-layers.sh does not name\n", file > "/dev/stderr"
            failed = 1
        } else print file > layered
    }
    exit failed
}' "$work/tree" || failed=1
touch "$work/layered"

# The folder that holds a path of the tree, in REPLY ("." for the top).
folder_of() {
    if [[ $1 == */* ]]; then REPLY=${1%/*}; else REPLY=.; fi
}

# Every compile command of a source of the tree, and for each folder the first source in it (beside)
# and the first in it or under it (below).
directories=() commands=() files=()
while IFS= read -r -d '' directory && IFS= read -r -d '' command && IFS= read -r -d '' file; do
    directories+=("$directory") commands+=("$command") files+=("$file")
done < <(jq -j '.[] | .directory, "\u0000", .command, "\u0000", .file, "\u0000"' "$build/compile_commands.json")
mapfile -t real < <(realpath -m -- "${files[@]}")
declare -A own beside below
for n in "${!files[@]}"; do
    [[ ${real[$n]} == "$root"/* && ${real[$n]} != "$root/$build"/* ]] || continue
    relative=${real[$n]#"$root"/}
    own[$relative]+="$n "
    folder_of "$relative"
    [ -n "${beside[$REPLY]:-}" ] || beside[$REPLY]=$n
    while :; do
        [ -n "${below[$REPLY]:-}" ] || below[$REPLY]=$n
        [ "$REPLY" != . ] || break
        folder_of "$REPLY"
    done
done

# Where a header that a command did not find may be (a file of another layer, a Qt header that this
# layer's command does not look for): every folder that any command looks in. Those that hold Qt's
# modules, and Qt's own platform folder, are Qt.
for command in "${commands[@]}"; do
    eval "set -- $command"
    while [ $# -gt 0 ]; do
        case $1 in
            -I | -isystem | -iquote | -idirafter) printf '%s\n' "$2"; shift ;;
            -I*) printf '%s\n' "${1#-I}" ;;
        esac
        shift
    done
done | awk '!seen[$0]++' >"$work/search"
sed -nE 's#/Qt[A-Za-z]+$##p; s#/mkspecs/.*##p' "$work/search" | sort -u | xargs -r -d '\n' realpath -e -- \
    >"$work/qt" 2>/dev/null || true

# One job per compile command of a checked file; a file with none (a header) takes the command of a
# source in its own folder, or else of the nearest folder around it, and is read as C++.
jobs=0
while IFS= read -r file; do
    chosen=${own[$file]:-} language=own
    if [ -z "$chosen" ]; then
        language=c++
        folder_of "$file"
        until [ -n "${beside[$REPLY]:-}${below[$REPLY]:-}" ] || [ "$REPLY" = . ]; do
            folder_of "$REPLY"
        done
        chosen=${beside[$REPLY]:-${below[$REPLY]:-}}
    fi
    if [ -z "$chosen" ]; then
        echo "$file: no compile command in $build/compile_commands.json to read it with" >&2
        failed=1
        continue
    fi
    for n in $chosen; do
        printf '%s\0' "${directories[$n]}" "${commands[$n]}" "${files[$n]}" "$language" "$file" "$work/reach/$jobs"
        jobs=$((jobs + 1))
    done
done <"$work/layered" >"$work/queue"

# reach DIRECTORY COMMAND SOURCE LANGUAGE FILE OUT: preprocesses FILE with the compile COMMAND of SOURCE
# (as its own language, or as LANGUAGE) and writes to OUT one line per file opened, in the order
# opened, as "depth<tab>FILE (on its own first line only)<tab>real path"; FILE itself is depth 0. What a
# failing preprocessor says goes to OUT.error instead.
reach() {
    local directory=$1 command=$2 source=$3 language=$4 file=$5 out=$6
    local compiler=() skip=0 argument stubs=$6.stubs/s/s/s/s/s/s/s/s
    eval "set -- $command"
    for argument; do
        if [ $skip = 1 ]; then
            skip=0
            continue
        fi
        case $argument in
            -o) skip=1 ;;
            -c | "$source") ;;
            *) compiler+=("$argument") ;;
        esac
    done
    [ "$language" = own ] || compiler+=(-x "$language")
    cd "$directory"
    preprocess() {
        "${compiler[@]}" "$@" -w -E -M -MG -MF "$out.d" -H "$root/$file" 2>"$out.h" >/dev/null && return
        { echo "$file: its compile command does not preprocess it:"; grep -v '^\.\|^Multiple include' "$out.h"; } >"$out.error"
        return 1
    }
    preprocess || return 0
    # -MG names a header that was not found as it was spelled. An empty stand-in, looked for after every
    # other folder, puts it in the tree under the file that includes it.
    awk '
    function exists(path,    line, status) {
        status = (getline line < path)
        if (status >= 0) close(path)
        return status >= 0
    }
    { sub(/^[^:]*:/, ""); sub(/\\$/, "") }
    { for (i = 1; i <= NF; i++) if ($i !~ /^\// && !exists($i)) print $i }' "$out.d" >"$out.missing"
    if [ -s "$out.missing" ]; then
        mkdir -p "$stubs"
        while IFS= read -r argument; do
            [[ $argument != */* ]] || mkdir -p "$stubs/${argument%/*}"
            : >"$stubs/$argument"
        done <"$out.missing"
        preprocess -idirafter "$stubs" || return 0
    fi
    awk -v file="$file" -v main="$root/$file" -v stubs="$stubs/" -v top="$root" -v search="$work/search" \
        -v paths="$out.paths" '
    function exists(path,    line, status) {
        status = (getline line < path)
        if (status >= 0) close(path)
        return status >= 0
    }
    function dir_of(path) { return path ~ /\// ? substr(path, 1, match(path, /\/[^\/]*$/) - 1) : "." }
    # Where a header that was not found is: beside the file that includes it, under the top of the tree,
    # or in a folder that some other command looks in; "" when nowhere (a header the build generates).
    function found(name, includer,    d) {
        if (exists(dir_of(includer) "/" name)) return dir_of(includer) "/" name
        if (exists(top "/" name)) return top "/" name
        for (d = 1; d <= folders; d++) if (exists(folder[d] "/" name)) return folder[d] "/" name
        return ""
    }
    BEGIN {
        while ((getline line < search) > 0) folder[++folders] = line
        path[0] = main
        print "0\t" file
        print main > paths
    }
    /^\.+ / {
        depth = index($0, " ") - 1
        p = substr($0, depth + 2)
        if (index(p, stubs) == 1) p = found(substr(p, length(stubs) + 1), path[depth - 1])
        path[depth] = p
        if (p == "") next
        print depth "\t"
        print p > paths
    }' "$out.h" >"$out.depths"
    xargs -a "$out.paths" -d '\n' realpath -m -- | paste "$out.depths" - >"$out"
}
export -f reach
export root work

mkdir "$work/reach"
xargs -0 -r -n 6 -P "$(nproc)" bash -c 'reach "$@"' reach <"$work/queue"
if compgen -G "$work/reach/*.error" >/dev/null; then
    cat "$work"/reach/*.error >&2
    failed=1
fi

# Judges every file reached against the layer of the file that reaches it; what a forbidden file
# reaches in turn is not reported again.
find "$work/reach" -maxdepth 1 -type f ! -name '*.*' -print0 | xargs -0 -r cat |
    LAYERS=$(printf '%s\n' "${layers[@]}") awk -F '\t' -v top="$root" -v build="$build" -v qt="$work/qt" '
function under(path, folder) { return path == folder || index(path, folder "/") == 1 }
function layer_of(path,    k, best) {
    best = ""
    for (k in allowed) if (under(path, k) && length(k) > length(best)) best = k
    return best
}
function may_reach(layer, place,    n, i, roots) {
    n = split(allowed[layer], roots, " ")
    for (i = 1; i <= n; i++) if (roots[i] == "*" || under(place, roots[i])) return 1
    return 0
}
# A path of the tree (a generated file as one of the folder its build folder mirrors), "<Qt>", or ""
# for any other system header.
function place_of(path,    q) {
    if (index(path, top "/") == 1) {
        path = substr(path, length(top) + 2)
        return index(path, build "/") == 1 ? substr(path, length(build) + 2) : path
    }
    for (q in qtroot) if (index(path, q "/") == 1) return "<Qt>"
    return ""
}
function shown(path) { return index(path, top "/") == 1 ? substr(path, length(top) + 2) : path }
BEGIN {
    n = split(ENVIRON["LAYERS"], lines, "\n")
    for (i = 1; i <= n; i++) {
        if (lines[i] == "") continue
        folder = lines[i]; sub(/:.*/, "", folder)
        roots = lines[i]; sub(/^[^:]*:[ ]*/, "", roots)
        allowed[folder] = roots
    }
    while ((getline line < qt) > 0) qtroot[line] = 1
}
{
    depth = $1 + 0; path = $3
    if (depth == 0) { file = $2; layer = layer_of(file); blocked = -1 }
    if (blocked >= 0 && depth > blocked) next
    blocked = -1
    place = place_of(path)
    if (place == "" || may_reach(layer, place)) next
    reached = place == "<Qt>" ? "Qt" : layer_of(place) == "" ? "outside the layer table" : "layer " layer_of(place)
    printf "%s: reaches %s (%s), which the layer %s may not include\n", file, shown(path), reached, layer
    blocked = depth
}' | sort -u >"$work/faults"

if [ -s "$work/faults" ]; then
    cat "$work/faults" >&2
    failed=1
fi
exit "$failed"
