#!/usr/bin/env bash
# The bash completion of quorrin-cli, run as bash runs it on a Tab, and kept in step with the
# tool: every command and option that quorrin-cli's --help names must be completed and be in
# the manual page.
# Usage: completion_test.sh QUORRIN_CLI COMPLETION_SCRIPT MANUAL_PAGE
set -uo pipefail
cli=$1 script=$2 manual=$3

source /usr/share/bash-completion/bash_completion
source "$script"

failures=0 passed=0
fail() {
  echo "FAIL: $*"
  ((failures++))
}

# Completes `line` (the cursor at its end) and prints the candidates sorted, one per line.
complete_line() {
  local line=$1
  read -ra COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE=$line
  COMP_POINT=${#line}
  COMPREPLY=()
  _quorrin_cli quorrin-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

expect() {
  local line=$1 expected
  expected=$(printf '%s\n' "${@:2}" | LC_ALL=C sort)
  local got
  got=$(complete_line "$line")
  if [[ $got == "$expected" ]]; then
    ((passed++))
  else
    fail "'$line' completes to [$(echo $got)], expected [$(echo $expected)]"
  fi
}

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
touch a.bas B.TAP c.txt d.png
mkdir sub

expect 'quorrin-cli ' list programs convert renumber check --help --version
expect 'quorrin-cli con' convert
expect 'quorrin-cli list ' a.bas B.TAP c.txt sub
expect 'quorrin-cli check ' a.bas B.TAP c.txt sub
expect 'quorrin-cli --v' --version
expect 'quorrin-cli programs ' B.TAP sub
expect 'quorrin-cli convert ' a.bas B.TAP c.txt sub
expect 'quorrin-cli convert a.bas ' a.bas B.TAP c.txt d.png sub
expect 'quorrin-cli convert --program 2 x.tap ' a.bas B.TAP c.txt d.png sub
expect 'quorrin-cli convert a.bas x.tap --tap' --tap-exists
expect 'quorrin-cli convert a.bas x.tap --tap-exists ' overwrite append
expect 'quorrin-cli renumber --tokenizer e' external
expect 'quorrin-cli renumber --step '
expect 'quorrin-cli renumber a.bas -o ' a.bas B.TAP c.txt d.png sub
expect 'quorrin-cli renumber --no' --no-int-expr
expect 'quorrin-cli convert - - --format ' bas tap txt
expect 'quorrin-cli convert --format txt - ' a.bas B.TAP c.txt d.png sub

# Every command and option of the tool is completed and documented.
for option in $("$cli" --help | awk '/^Options:/ {on = 1; next} /^Subcommands:/ {on = 0} on' |
  grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u); do
  [[ $(complete_line "quorrin-cli -") == *"$option"* ]] || fail "option $option is not completed"
  grep -qF -- "${option//-/\\-}" "$manual" || fail "option $option is not in the manual page"
done
commands=$("$cli" --help | awk '/^Subcommands:/ {on = 1; next} on && NF {print $1}')
[[ -n $commands ]] || fail "no commands found in '$cli --help'"
for command in $commands; do
  [[ $(complete_line "quorrin-cli ${command:0:3}") == *"$command"* ]] || fail "command $command is not completed"
  grep -q "^\.BI\? $command\b\|^\.B quorrin-cli $command\b" "$manual" || fail "command $command is not in the manual page"
  for option in $("$cli" "$command" --help | grep -oE '(^|[ ,])--?[a-z][a-z-]*' | tr -d ' ,' | sort -u); do
    [[ $(complete_line "quorrin-cli $command -") == *"$option"* ]] || fail "option $option of $command is not completed"
    grep -qF -- "${option//-/\\-}" "$manual" || fail "option $option of $command is not in the manual page"
  done
  ((passed++))
done

echo "completion: $passed passed, $failures failed"
((failures == 0))
