#!/usr/bin/env bash
# package_test.sh BUILD-DIR APP-ID
set -euo pipefail
build=$1
app_id=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

echo "== cpack"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
debs=("$scratch"/out/bevometro_*_"$(dpkg --print-architecture)".deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single bevometro_<version>_<arch>.deb in $(ls "$scratch/out")"
deb=${debs[0]}
echo "$(basename "$deb")"

echo "== control fields"
control=$(dpkg-deb -f "$deb")
echo "$control"
for field in Package Version Architecture Maintainer Section Priority Depends Recommends Description; do
    grep -q "^$field: ." <<<"$control" || fail "control field $field missing"
done
grep -q '^Depends:.*libqt6widgets6' <<<"$control" || fail "Depends lacks the libraries found in the binaries"
grep -q '^Depends:.*fonts-liberation2' <<<"$control" || fail "Depends lacks the fonts"
grep -q '^Recommends:.*qt6-wayland' <<<"$control" || fail "Recommends lacks qt6-wayland"

echo "== lintian"
lintian --fail-on error,warning --allow-root "$deb" || fail "lintian"

echo "== unpacked files"
root=$scratch/root
dpkg-deb -x "$deb" "$root"
expected=(
    usr/bin/bevometro
    usr/bin/bevometro-calc
    "usr/share/applications/$app_id.desktop"
    usr/share/bevometro/installed-copy
    usr/share/doc/bevometro/changelog.gz
    usr/share/doc/bevometro/copyright
    "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
    usr/share/man/it/man1/bevometro-calc.1.gz
    usr/share/man/it/man1/bevometro.1.gz
    usr/share/man/man1/bevometro-calc.1.gz
    usr/share/man/man1/bevometro.1.gz
    "usr/share/metainfo/$app_id.metainfo.xml"
)
for size in 16 22 24 32 48 64 128 256; do
    expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png")
done
diff <(printf '%s\n' "${expected[@]}" | sort) <(cd "$root" && find . -type f -printf '%P\n' | sort) ||
    fail "the package's files differ from the list (< expected, > found)"
gzip -t "$root/usr/share/doc/bevometro/changelog.gz" "$root"/usr/share/man/man1/*.gz "$root"/usr/share/man/it/man1/*.gz

echo "== manual pages in English and in Italian"
man_root=$root/usr/share/man
for page in bevometro bevometro-calc; do
    english=$man_root/man1/$page.1.gz
    italian=$man_root/it/man1/$page.1.gz
    zgrep -q '^\.SH NAME$' "$english" || fail "$english is not in English"
    zgrep -q '^\.SH NOME$' "$italian" || fail "$italian is not in Italian"
    for file in "$english" "$italian"; do
        out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$file" 2>&1 >/dev/null) ||
            fail "man cannot render $file: $out"
        [ -z "$out" ] || fail "$file renders with warnings: $out"
    done
    # The page man finds, as a reader in each language asks for it.
    [ "$(MANPATH=$man_root man -L it -w "$page")" = "$italian" ] || fail "man -L it $page is not Italian"
    [ "$(MANPATH=$man_root LC_ALL= LANGUAGE= LANG=it_IT.UTF-8 man -w "$page")" = "$italian" ] ||
        fail "man $page under LANG=it_IT.UTF-8 is not Italian"
    [ "$(MANPATH=$man_root LANGUAGE= LC_ALL=C.UTF-8 man -w "$page")" = "$english" ] ||
        fail "man $page under C is not English"
done

echo "== desktop entry and AppStream metadata"
out=$(desktop-file-validate "$root/usr/share/applications/$app_id.desktop" 2>&1) || fail "desktop-file-validate: $out"
grep -qiE 'error|warning' <<<"$out" && fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" 2>&1) ||
    fail "appstreamcli: $out"
grep -qE '^[EW]:' <<<"$out" && fail "appstreamcli: $out"
echo "$out"

echo "== the running window matches its desktop entry"
# A dock groups a window under its entry by the X11 class, which must be what the entry names.
wm_class=$(sed -n 's/^StartupWMClass=//p' "$root/usr/share/applications/$app_id.desktop")
[ -n "$wm_class" ] || fail "the desktop entry has no StartupWMClass"
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp -noreset 3>"$scratch/display" >"$scratch/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
display=$(head -n1 "$scratch/display")
for _ in $(seq 50); do
    [ -n "$display" ] && xprop -display ":$display" -root >/dev/null 2>&1 && break
    sleep 0.1
done
xprop -display ":$display" -root >/dev/null 2>&1 || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
x_runtime=$scratch/x-runtime
mkdir -m 0700 "$x_runtime"
env -u WAYLAND_DISPLAY HOME="$scratch/x-home" XDG_RUNTIME_DIR="$x_runtime" QT_QPA_PLATFORM=xcb \
    DISPLAY=":$display" "$root/usr/bin/bevometro" &
x_pid=$!
class=
for _ in $(seq 100); do
    class=$(xprop -display ":$display" -name "Bevometro 2.0" WM_CLASS 2>/dev/null) && break
    kill -0 "$x_pid" 2>/dev/null || break
    sleep 0.1
done
kill -TERM "$x_pid" 2>/dev/null || true
wait "$x_pid" || true
kill "$xvfb"
wait "$xvfb" || true
echo "$class"
[ "$(sed -n 's/^WM_CLASS(STRING) = "[^"]*", "\([^"]*\)"$/\1/p' <<<"$class")" = "$wm_class" ] ||
    fail "the window's class (${class:-no window}) is not StartupWMClass=$wm_class; X server log: $(cat "$scratch/xvfb.log")"

echo "== --help and --version of both programs, without a display"
version=$(dpkg-deb -f "$deb" Version)
for program in bevometro bevometro-calc; do
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --version) ||
        fail "$program --version failed"
    [ "$out" = "$program $version" ] || fail "$program --version printed: $out"
    # Read whole: a reader that stops at the first match closes the pipe, which the programs rightly
    # report as a failed write.
    out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/$program" --help) ||
        fail "$program --help failed"
    grep -q "^Usage: $program " <<<"$out" || fail "$program --help printed: $out"
done

echo "== bevometro-calc from the package"
out=$(LC_ALL=C "$root/usr/bin/bevometro-calc" --donna --pieno --peso 50 3=2)
[ "$(head -n1 <<<"$out")" = "0.580 g/L" ] || fail "bevometro-calc printed: $out"

echo "== bevometro from the package, closed by SIGTERM"
home=$scratch/home
runtime=$scratch/runtime
mkdir -p "$home" "$runtime"
chmod 0700 "$runtime"
before=$(ls -A "$root/usr/bin")
# Waits until the copy started as $1 answers in the runtime folder $2, as its window is up.
wait_for_window() {
    for _ in $(seq 100); do
        compgen -G "$2/bevometro/$1*" >/dev/null && return
        kill -0 "$1" 2>/dev/null || fail "bevometro ended before its window was up"
        sleep 0.1
    done
    fail "bevometro did not come up"
}
env -u XDG_CONFIG_HOME HOME="$home" XDG_RUNTIME_DIR="$runtime" QT_QPA_PLATFORM=offscreen \
    "$root/usr/bin/bevometro" &
pid=$!
wait_for_window "$pid" "$runtime"
kill -TERM "$pid"
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || fail "bevometro exited with $status after SIGTERM"
ini=$home/.config/bevometro/bevometro.ini
[ -f "$ini" ] || fail "no settings file at $ini: $(find "$home")"
grep -q '^\[settaggi\]' "$ini" || fail "$ini holds: $(cat "$ini")"
[ "$(stat -c %a "$home/.config/bevometro")" = 700 ] || fail "the settings folder is not private"
[ "$(ls -A "$root/usr/bin")" = "$before" ] || fail "something was written beside the executable"
echo "settings written to $ini"

echo "== bevometro from the package with no home folder"
# Without HOME nor XDG_STATE_HOME the evening has no place: said once at start, not found out later.
runtime2=$scratch/runtime-nohome
mkdir -p "$runtime2"
chmod 0700 "$runtime2"
env -u HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME XDG_RUNTIME_DIR="$runtime2" QT_QPA_PLATFORM=offscreen \
    "$root/usr/bin/bevometro" 2>"$scratch/nohome.err" &
pid=$!
wait_for_window "$pid" "$runtime2"
kill -TERM "$pid"
wait "$pid" || true
[ "$(grep -c "the evening will not be kept" "$scratch/nohome.err")" = 1 ] ||
    fail "no home folder was not said once: $(cat "$scratch/nohome.err")"
