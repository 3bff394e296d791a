#!/usr/bin/env bash
# Whole runs of quorrin-cli against `true`, the time of starting a process and nothing else: the
# figure to watch for the tool's start-up (the libraries loaded and their symbols resolved) on
# top of the work itself. Uses hyperfine when installed (Debian package "hyperfine"), else a
# loop timed by bash. Prints one table, per command the median wall time and the mean processor
# time, beside those of `true`, with columns for every program given, so that two builds (before
# and after a change) are measured in one run.
# Usage: bench/process_start.sh [QUORRIN_CLI...]
#   QUORRIN_CLI  the programs to time (default build/bin/quorrin-cli)
#   RUNS=n       runs per command (default 50)
#   QUORRIN_BENCH_DIR=folder  where the conversions write (default a folder in /dev/shm, so that
#                the figures show the program and not the disk's flushes: every target is
#                written with fsync, which on a busy disk costs more than the whole run)
# The corpus is found as for the tests (../shared/corpus beside the checkout, or
# $QUORRIN_CORPUS_DIR).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
runs="${RUNS:-50}"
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

# Other work on the machine comes and goes: the commands take turns, round after round, so that
# each sees the same load, and the figures are medians over all rounds. Beside the wall time,
# the processor time (user + system) of a run, which other work disturbs less.
rounds=10
per_round=$(((runs + rounds - 1) / rounds))
: >"$work/samples"
if command -v hyperfine >/dev/null; then
  args=()
  for i in "${!commands[@]}"; do args+=(-n "$i" "${commands[$i]}"); done
  for ((r = 0; r < rounds; r++)); do
    hyperfine -N --warmup 2 --runs "$per_round" --style none --export-json "$work/round.json" \
      "${args[@]}" >/dev/null 2>&1
    # Per command: its index ("command"), each run's wall time ("times") and the mean user and
    # system time of the round.
    awk -F'"' '
      /"command":/ {i = $4}
      /"user":|"system":/ {v = $0; sub(/.*: */, "", v); sub(/,$/, "", v); cpu[i] += v}
      /"times": \[/ {in_times = 1; next}
      in_times && /\]/ {in_times = 0; next}
      in_times {v = $0; gsub(/[ ,]/, "", v); print i, "wall", v}
      END {for (i in cpu) print i, "cpu", cpu[i]}' "$work/round.json" >>"$work/samples"
  done
  tool="hyperfine $(hyperfine --version | awk '{print $2}')"
else
  for ((r = 0; r < rounds * per_round; r++)); do
    for i in "${!commands[@]}"; do
      read -ra command <<<"${commands[$i]}"
      [ "${command[0]}" = true ] && command[0]=$(type -P true)  # the program, not bash's own
      start=$EPOCHREALTIME
      "${command[@]}" >/dev/null 2>&1 || true
      end=$EPOCHREALTIME
      awk -v i="$i" -v s="$start" -v e="$end" 'BEGIN {printf "%s wall %.6f\n", i, e - s}' >>"$work/samples"
    done
  done
  tool="a bash loop, as hyperfine is not installed; no processor times"
fi
declare -A median cpu
while read -r i m c; do
  median[$i]=$m
  cpu[$i]=$c
done < <(sort -k1,1n -k3,3g "$work/samples" | awk '
  $2 == "wall" {t[$1, ++n[$1]] = $3}
  $2 == "cpu" {c[$1] += $3; k[$1]++}
  END {
    for (i in n) {
      m = (n[i] % 2) ? t[i, (n[i] + 1) / 2] : (t[i, n[i] / 2] + t[i, n[i] / 2 + 1]) / 2
      print i, m, (i in k) ? c[i] / k[i] : -1
    }
  }')

echo "Whole runs: median wall time and mean processor time (user + system) of $((rounds * per_round)) runs"
echo "per command, taken in $rounds rounds in turn ($tool); targets in $(dirname "$work")"
for p in "${!programs[@]}"; do echo "  ($((p + 1))) ${programs[$p]}"; done
echo
header="| Command |" rule="|---|"
for p in "${!programs[@]}"; do header+=" ($((p + 1))) wall | ($((p + 1))) cpu |"; rule+="---|---|"; done
echo "$header"
echo "$rule"
cell() {  # index -> the two cells of one command
  awk -v t="${median[$1]}" -v c="${cpu[$1]}" -v tb="${median[0]}" -v cb="${cpu[0]}" 'BEGIN {
    printf " %.2f ms (%.1f x) |", t * 1000, t / tb
    if (c < 0) printf " |"; else printf " %.2f ms (%.1f x) |", c * 1000, c / cb
  }'
}
line="| \`true\` |$(cell 0)"
for ((p = 1; p < ${#programs[@]}; p++)); do line+=" | |"; done
echo "$line"
for row in "${rows[@]}"; do
  line="| ${row%%|*} |"
  for p in "${!programs[@]}"; do
    found=" - | - |"
    for i in "${!names[@]}"; do
      [ "${names[$i]}" = "$p|${row%%|*}" ] && found=$(cell "$i")
    done
    line+="$found"
  done
  echo "$line"
done
