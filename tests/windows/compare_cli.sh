#!/usr/bin/env bash
# Mines the same names with the Windows command-line tool (under Wine) and the Linux one, against
# one stand-in service, and compares their output bytes in every format, to files and to a pipe,
# and with names and file paths that no ANSI code page holds.
#   compare_cli.sh WINE_RUN WINDOWS_CLI LINUX_CLI STANDIN_SERVICE
set -euo pipefail
wine_run=$1 windows_cli=$2 linux_cli=$3 standin=$4
work=$(mktemp -d)
trap 'exec 3>&-; rm -rf "$work"' EXIT

# The service runs until its input closes (when this script ends) or 240 s have passed.
coproc SERVICE { python3 "$standin" --lifetime 240; }
exec 3>&"${SERVICE[1]}"
read -r port <&"${SERVICE[0]}"
host=127.0.0.1:$port

printf '枸杞子\n红枣\n' >"$work/names.txt"
status=0
for format in lines tsv csv jsonl dot; do
    args=(--host "$host" --input "$work/names.txt" --depth 1 --concurrency 1 --interval 0
        --no-progress --no-history --format "$format")
    "$linux_cli" "${args[@]}" -o "$work/linux.$format"
    "$wine_run" "$windows_cli" "${args[@]}" -o "$work/windows.$format"
    if ! cmp "$work/linux.$format" "$work/windows.$format"; then
        echo "format $format: the Windows output file differs" >&2
        diff <(od -c "$work/linux.$format") <(od -c "$work/windows.$format") | head -20 >&2
        status=1
    fi
    "$linux_cli" "${args[@]}" >"$work/linux-pipe.$format"
    "$wine_run" "$windows_cli" "${args[@]}" | cat >"$work/windows-pipe.$format"
    if ! cmp "$work/linux-pipe.$format" "$work/windows-pipe.$format"; then
        echo "format $format: the Windows standard output differs" >&2
        status=1
    fi
    echo "format $format: $(wc -c <"$work/linux.$format") bytes from each"
done

# Names and paths beyond any ANSI code page: names as arguments (Chinese, an emoji, a rare Han
# character), and every file the program takes in a Chinese folder.
folder="$work/店铺 资料😀"
mkdir -p "$folder"
printf '枸杞子\n红枣\n' >"$folder/名单.txt"
printf '茶\n' >"$folder/后缀.txt"
for system in linux windows; do
    if [ "$system" = linux ]; then run=("$linux_cli"); else run=("$wine_run" "$windows_cli"); fi
    common=(--host "$host" --concurrency 1 --interval 0 --no-progress)
    "${run[@]}" --print-url 枸杞 手机壳😀 𠮷野家 >"$work/$system.urls"
    "${run[@]}" "${common[@]}" --database "$folder/历史-$system.sqlite3" -f tsv \
        -o "$folder/结果-$system.tsv" 枸杞子 手机壳😀 𠮷野家
    "${run[@]}" "${common[@]}" --database "$folder/历史-$system.sqlite3" -f csv \
        --input "$folder/名单.txt" --expand "$folder/后缀.txt" -o "$folder/文件-$system.csv"
    "${run[@]}" history --database "$folder/历史-$system.sqlite3" 枸杞子 | wc -l >"$work/$system.runs"
done
same() {
    if ! cmp "$1" "$2"; then
        echo "$(basename "$2"): differs from the Linux program's" >&2
        diff "$1" "$2" | head -20 >&2
        status=1
    fi
}
same "$work/linux.urls" "$work/windows.urls"
same "$folder/结果-linux.tsv" "$folder/结果-windows.tsv"
same "$folder/文件-linux.csv" "$folder/文件-windows.csv"
same "$work/linux.runs" "$work/windows.runs"
grep -q 'q=%E6%9E%B8%E6%9D%9E$' "$work/windows.urls" \
    || { echo "枸杞 was not asked as q=%E6%9E%B8%E6%9D%9E" >&2; status=1; }
grep -q '手机壳😀 可爱' "$folder/结果-windows.tsv" || { echo "no keyword for the emoji name" >&2; status=1; }
grep -q '野家 牛肉饭' "$folder/结果-windows.tsv" || { echo "no keyword for the rare Han name" >&2; status=1; }
echo "names and paths beyond the code page: $(wc -c <"$folder/结果-linux.tsv") bytes from each"

# The tool speaks Chinese when Windows' UI language is Chinese (Wine takes it from LANG), English
# otherwise, and QUEYU_LANG overrides both. Wine sees the language of LANG only when the system
# has that locale; where zh_CN.UTF-8 is not built, it is built into this test's folder (glibc
# looks there through LOCPATH).
locales=()
if ! locale -a 2>/dev/null | grep -qix 'zh_CN\.utf-\{0,1\}8'; then
    mkdir -p "$work/locales"
    localedef -i zh_CN -f UTF-8 "$work/locales/zh_CN.UTF-8" >/dev/null 2>&1 || true
    [ -e "$work/locales/zh_CN.UTF-8/LC_CTYPE" ] \
        || { echo "cannot build the zh_CN.UTF-8 locale (localedef)" >&2; exit 1; }
    locales=(LOCPATH="$work/locales")
fi
speaks() { # expected-first-word env-assignments...
    local expected=$1
    shift
    env -u LC_ALL -u LC_MESSAGES -u QUEYU_LANG "${locales[@]}" "$@" "$wine_run" "$windows_cli" --help \
        >"$work/help.txt"
    if ! head -n 1 "$work/help.txt" | grep -q "^$expected"; then
        echo "with $*: the help does not begin with $expected" >&2
        head -2 "$work/help.txt" >&2
        status=1
    fi
}
speaks 用法 LANG=zh_CN.UTF-8
speaks Usage LANG=en_US.UTF-8
speaks Usage LANG=zh_CN.UTF-8 QUEYU_LANG=en
speaks 用法 LANG=en_US.UTF-8 QUEYU_LANG=zh_CN
echo "the help in the UI language: Chinese and English"

# The replies must have been read, the GBK one too.
grep -q '新疆红枣' "$work/linux.lines" || { echo "no keyword of the GBK reply listed" >&2; status=1; }
grep -q '枸杞子茶' "$work/linux.lines" || { echo "no keyword of the UTF-8 reply listed" >&2; status=1; }
exit $status
