#!/usr/bin/env bash
# Whole runs of quorrin-cli against `true`, the time of starting a process and nothing else: the
# figure to watch for the tool's start-up (the libraries loaded and their symbols resolved) on
# top of the work itself. Uses hyperfine when installed (Debian package "hyperfine"), else a
# loop timed by bash. Prints one table of medians, a column per program given, so that two
# builds (before and after a change) are measured in one run.
# Usage: bench/process_start.sh [QUORRIN_CLI...]
#   QUORRIN_CLI  the programs to time (default build/bin/quorrin-cli)
#   RUNS=n       runs per command (default 30)
#   QUORRIN_BENCH_DIR=folder  where the conversions write (default a folder in /dev/shm, so that
#                the figures show the program and not the disk's flushes: every target is
#                written with fsync, which on a busy disk costs more than the whole run)
# The corpus is found as for the tests (../shared/corpus beside the checkout, or
# $QUORRIN_CORPUS_DIR).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
runs="${RUNS:-30}"
programs=()
for cli in "${@:-$here/../build/bin/quorrin-cli}"; do
  [ -x "$cli" ] || { echo "process_start.sh: no program at $cli" >&2; exit 2; }
  programs+=("$(realpath "$cli")")
done
corpus="${QUORRIN_CORPUS_DIR:-$(realpath "$here/../..")/shared/corpus}"
snake="$corpus/bas/nx_basnake.bas"
[ -f "$snake" ] || { echo "process_start.sh: no corpus at $corpus" >&2; exit 2; }

parent="${QUORRIN_BENCH_DIR:-}"
if [ -z "$parent" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then parent=/dev/shm; fi
work=$(mktemp -d "${parent:-${TMPDIR:-/tmp}}/quorrin-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
"$here/make_listing.sh" 2000 >"$work/listing2000.txt"

# name|arguments; "true" is timed once, the rest once per program. Each runs as it stands,
# without a shell.
rows=(
  "quorrin-cli --help|--help"
  "convert nx_basnake.bas to .txt|convert $snake $work/snake.txt"
  "convert 2000-line listing to .bas|convert $work/listing2000.txt $work/listing.bas"
  "quorrin-cli --version|--version"
  "check 2000-line listing|check $work/listing2000.txt"
)

median_of_loop() {  # command... -> median seconds of $runs runs, after 5 warm-up runs
  local i start end times=()
  for ((i = 0; i < 5; i++)); do "$@" >/dev/null 2>&1 || true; done
  for ((i = 0; i < runs; i++)); do
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    end=$EPOCHREALTIME
    times+=("$(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.6f", e - s}')")
  done
  printf '%s\n' "${times[@]}" | sort -g |
    awk '{t[NR] = $1} END {print (NR % 2) ? t[(NR + 1) / 2] : (t[NR / 2] + t[NR / 2 + 1]) / 2}'
}

# The commands to time, in order: true, then every row for every program. A row a program does
# not know (an older build without `check`) is left out for it.
names=("true") commands=("true")
for p in "${!programs[@]}"; do
  for row in "${rows[@]}"; do
    read -ra args <<<"${row#*|}"
    status=0
    "${programs[$p]}" "${args[@]}" >/dev/null 2>&1 || status=$?
    [ "$status" = 0 ] || continue
    names+=("$p|${row%%|*}")
    commands+=("${programs[$p]} ${row#*|}")
  done
done

declare -A median
if command -v hyperfine >/dev/null; then
  args=()
  for i in "${!commands[@]}"; do args+=(-n "$i" "${commands[$i]}"); done
  hyperfine -N --warmup 5 --runs "$runs" --style none --export-json "$work/times.json" \
    "${args[@]}" >/dev/null 2>&1
  # hyperfine writes one "command" (our index) and one "median" line per command, in order.
  while read -r i m; do median[$i]=$m; done < <(awk -F'"' '
    /"command":/ {i = $4}
    /"median":/ {sub(/.*: */, ""); sub(/,$/, ""); print i, $0}' "$work/times.json")
  tool="hyperfine $(hyperfine --version | awk '{print $2}')"
else
  for i in "${!commands[@]}"; do
    read -ra command <<<"${commands[$i]}"
    median[$i]=$(median_of_loop "${command[@]}")
  done
  tool="a bash loop (hyperfine is not installed)"
fi

echo "Whole runs, medians of $runs runs after 5 warm-up runs ($tool); targets in $(dirname "$work")"
for p in "${!programs[@]}"; do echo "  ($((p + 1))) ${programs[$p]}"; done
echo
header="| Command |" rule="|---|"
for p in "${!programs[@]}"; do header+=" ($((p + 1))) |"; rule+="---|"; done
echo "$header"
echo "$rule"
base=${median[0]}
awk -v t="$base" 'BEGIN {printf "| `true` | %.2f ms |", t * 1000}'
for ((p = 1; p < ${#programs[@]}; p++)); do printf ' |'; done
echo
for row in "${rows[@]}"; do
  line="| ${row%%|*} |"
  for p in "${!programs[@]}"; do
    cell=" - |"
    for i in "${!names[@]}"; do
      if [ "${names[$i]}" = "$p|${row%%|*}" ]; then
        cell=$(awk -v t="${median[$i]}" -v b="$base" 'BEGIN {printf " %.2f ms (%.1f x) |", t * 1000, t / b}')
      fi
    done
    line+="$cell"
  done
  echo "$line"
done
