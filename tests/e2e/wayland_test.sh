#!/usr/bin/env bash
# wayland_test.sh BEVOMETRO: starts a headless weston with its own socket, runs a copy of the program on
# it natively, checks that a second start exits 0 and leaves the first running, and stops both.
set -euo pipefail
if ! command -v weston >/dev/null; then
    echo "SKIPPED: weston is not installed (scripts/deps.sh installs it), so there is no Wayland compositor to run on"
    exit 77
fi

scratch=$(mktemp -d)
runtime=$scratch/runtime
mkdir -p "$runtime" "$scratch/app"
chmod 0700 "$runtime"
cp "$1" "$scratch/app/bevometro"
socket=bevometro-test-$$
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill -TERM "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$scratch"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    [ -f "$scratch/weston.log" ] && tail -n 20 "$scratch/weston.log" >&2
    exit 1
}
# Waits up to ten seconds for the file pattern $1 while process $2 lives.
wait_for() {
    for _ in $(seq 100); do
        compgen -G "$1" >/dev/null && return 0
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

export XDG_RUNTIME_DIR=$runtime
weston --backend=headless-backend.so --socket="$socket" --idle-time=0 --no-config \
    --log="$scratch/weston.log" &
pids+=($!)
wait_for "$runtime/$socket" "${pids[0]}" || fail "weston did not create its socket"

export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
unset DISPLAY
# The protocol log shows the window configured by the compositor: only then is the first start's event
# loop running and answering a second start.
WAYLAND_DEBUG=client "$scratch/app/bevometro" 2>"$scratch/first.log" &
first=$!
pids=("$first" "${pids[@]}")
configured=no
for _ in $(seq 300); do
    grep -q 'xdg_surface@[0-9]*\.ack_configure' "$scratch/first.log" && configured=yes && break
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
[ "$configured" = yes ] || fail "the first start showed no window on Wayland: $(tail -n 20 "$scratch/first.log")"

status=0
timeout 60 "$scratch/app/bevometro" 2>"$scratch/second.log" || status=$?
[ "$status" -eq 0 ] || fail "the second start exited with $status: $(cat "$scratch/second.log")"
sleep 0.5
kill -0 "$first" 2>/dev/null || fail "the first instance ended after the second start"

kill -TERM "$first"
status=0
wait "$first" || status=$?
pids=("${pids[@]:1}")
[ "$status" -eq 0 ] || fail "the first instance exited with $status on SIGTERM: $(cat "$scratch/first.log")"
[ -f "$scratch/app/bevometro.ini" ] || fail "the portable copy wrote no settings beside itself"
echo "bevometro ran on Wayland; a second start exited 0"
