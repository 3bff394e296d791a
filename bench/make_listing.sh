#!/usr/bin/env bash
# Writes a generated NextBASIC listing of N lines (default 2000) to standard output, for timing
# whole runs of quorrin-cli on a program larger than most real ones. The lines cycle through
# statements of a typical game loop: assignments with floating-point literals (each carries a
# hidden value), integer expressions, line references, strings, comments and keywords that the
# listing spells apart ("GO TO", "GO SUB").
# Usage: bench/make_listing.sh [LINES] > listing.txt
set -euo pipefail
lines="${1:-2000}"
[[ $lines =~ ^[0-9]+$ ]] && ((lines >= 1 && lines <= 9999)) || {
  echo "make_listing.sh: LINES must be 1 to 9999" >&2
  exit 2
}
# Line numbers are spread over 1..9999 with an even step, so that references stay in range.
awk -v lines="$lines" 'BEGIN {
  step = int(9999 / lines); if (step < 1) step = 1
  printf "#program generated\r\n#autostart %d\r\n", step
  for (i = 0; i < lines; i++) {
    n = (i + 1) * step
    target = (int(i / 8) * 8 + 1) * step
    k = i % 12
    if (k == 0) s = "REM section " i
    else if (k == 1) s = "LET s = s + " (i % 97) ": LET v = 1.5 * v"
    else if (k == 2) s = "IF s > " (1000 + i) " THEN GO TO " target
    else if (k == 3) s = "PRINT AT " (i % 22) ", 0; \"Score: \"; s"
    else if (k == 4) s = "FOR i = 1 TO " (i % 50 + 2) ": NEXT i"
    else if (k == 5) s = "GO SUB " target ": BORDER " (i % 8)
    else if (k == 6) s = "LET %a = %a + " (i % 13) " MOD 256"
    else if (k == 7) s = "BEEP .05, " (i % 24 - 12) ": PAUSE 1"
    else if (k == 8) s = "LET x$ = \"p" i "\" + STR$ s"
    else if (k == 9) s = "IF INKEY$ = \"q\" THEN LET y = y - 1"
    else if (k == 10) s = "SPRITE " (i % 64) ", x, y, " (i % 4) ", 1"
    else s = "RESTORE " target ": READ a, b"
    printf "%4d %s\r\n", n, s
  }
}'
