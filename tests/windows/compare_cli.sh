#!/usr/bin/env bash
# Mines the same names with the Windows command-line tool (under Wine) and the Linux one, against
# one stand-in service, and compares their output bytes in every format, to files and to a pipe.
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
# The replies must have been read, the GBK one too.
grep -q '新疆红枣' "$work/linux.lines" || { echo "no keyword of the GBK reply listed" >&2; status=1; }
grep -q '枸杞子茶' "$work/linux.lines" || { echo "no keyword of the UTF-8 reply listed" >&2; status=1; }
exit $status
