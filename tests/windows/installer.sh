#!/usr/bin/env bash
# Installs the Windows release with its installer in a fresh Wine prefix, silently, as an
# administrator's deployment would; runs the installed command-line tool; checks the Start-menu
# entry and the uninstall key; uninstalls silently and finds nothing left.
#   installer.sh WINE_RUN INSTALLER VERSION
set -euo pipefail
wine_run=$1 installer=$2 version=$3
[ -f "$installer" ] || { echo "no installer at $installer (script/windows makes it)" >&2; exit 1; }
prefix=$(mktemp -d)
export QUEYU_WINEPREFIX=$prefix WINEPREFIX=$prefix
wineserver=/usr/lib/wine/wineserver64
[ -x "$wineserver" ] || wineserver=wineserver
trap '"$wineserver" -k 2>/dev/null || true; rm -rf "$prefix"' EXIT

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\queyuxingpan'
folder="$prefix/drive_c/Program Files/queyuxingpan"
shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/雀羽星盘.lnk"
status=0
fail() { echo "$*" >&2; status=1; }

"$wine_run" "$installer" /S
"$wineserver" -w
for file in queyuxingpan.exe queyuxingpan-cli.exe queyuxingpan-watches.exe uninstall.exe; do
    [ -f "$folder/$file" ] || fail "not installed: Program Files\\queyuxingpan\\$file"
done
[ -f "$shortcut" ] || fail "no Start-menu entry 雀羽星盘"
shown=$("$wine_run" 'C:\Program Files\queyuxingpan\queyuxingpan-cli.exe' --version | tr -d '\r')
[[ "$shown" == *"$version"* ]] || fail "the installed queyuxingpan-cli.exe --version says: $shown"
"$wine_run" reg query "$key" /v DisplayVersion >"$prefix/key.txt" 2>&1 \
    || fail "no uninstall key $key"
grep -q "$version" "$prefix/key.txt" || fail "the uninstall key does not hold version $version"
echo "installed: $(ls "$folder" | tr '\n' ' ')"

"$wine_run" 'C:\Program Files\queyuxingpan\uninstall.exe' /S
"$wineserver" -w
# The uninstaller runs from a copy of itself and returns at once; the copy does the work.
for _ in $(seq 1 30); do
    [ -e "$folder" ] || break
    sleep 1
done
[ ! -e "$folder" ] || fail "left after uninstalling: $(ls -A "$folder" | tr '\n' ' ')"
[ ! -e "$shortcut" ] || fail "the Start-menu entry is left after uninstalling"
if "$wine_run" reg query "$key" >/dev/null 2>&1; then fail "the uninstall key is left"; fi
[ "$status" -ne 0 ] || echo "uninstalled: nothing left"
exit $status
