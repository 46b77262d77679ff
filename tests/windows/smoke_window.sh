#!/usr/bin/env bash
# Starts the Windows program under Wine on the X display, waits for its window by caption, presses
# 软件更新 and checks that the update page reached the shell's browser (Wine's browser is pointed
# at a recorder for the test), then presses 退出 and expects the program to end with 0.
#   smoke_window.sh WINE_RUN QUEYUXINGPAN_EXE
set -euo pipefail
wine_run=$1 exe=$2
caption='雀羽星盘1.0.20140402'
work=$(mktemp -d)
program=
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
[ -n "${DISPLAY:-}" ] || { echo "smoke_window.sh needs an X display (run it under xvfb-run)" >&2; exit 1; }

# Wine's browser for the addresses the shell opens: a script that writes the address down.
cat >"$work/browser" <<RECORDER
#!/bin/sh
printf '%s\n' "\$1" >>"$work/opened"
RECORDER
chmod +x "$work/browser"
"$wine_run" reg add 'HKCU\Software\Wine\WineBrowser' /v Browsers /d "$work/browser" /f >/dev/null

"$wine_run" "$exe" &
program=$!
window=$(timeout 120 xdotool search --sync --name "^$caption\$" | head -1) || {
    echo "no window captioned $caption appeared" >&2; exit 1; }
echo "window $window: $(xdotool getwindowname "$window")"

# The client area is 525 x 413; whatever frame Wine drew is around it, its caption on top.
eval "$(xdotool getwindowgeometry --shell "$window")"
dx=$(( (WIDTH - 525) / 2 ))
dy=$(( HEIGHT - 413 - dx ))
click() { xdotool mousemove --window "$window" $(( dx + $1 )) $(( dy + $2 )) click 1; }

click 389 375 # 软件更新
for _ in $(seq 60); do
    [ -s "$work/opened" ] && break
    sleep 0.5
done
opened=$(cat "$work/opened" 2>/dev/null || true)
echo "opened: $opened"
case "$opened" in
    *'?qq=QUEYUXINGPANAPP1.0.20140402') ;;
    *) echo "the update page did not reach the shell's browser" >&2; exit 1 ;;
esac

click 479 375 # 退出
for _ in $(seq 60); do
    kill -0 "$program" 2>/dev/null || break
    sleep 0.5
done
if kill -0 "$program" 2>/dev/null; then
    echo "the program did not end after 退出" >&2
    exit 1
fi
status=0
wait "$program" || status=$?
program=
[ "$status" -eq 0 ] || { echo "the program ended with $status" >&2; exit 1; }
echo "ended with 0"
