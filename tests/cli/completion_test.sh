#!/bin/bash
# The bash completion of karbex-cli against the built program: commands, each command's options,
# the files an option takes, depot files, and "--" ending the options.
#   completion_test.sh COMPLETION_FILE PROGRAM_FOLDER
set -u
completion=$(realpath "$1") programs=$(realpath "$2")
# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || { echo "bash-completion is not installed"; exit 1; }
# shellcheck disable=SC1090
source "$completion"
PATH="$programs:$PATH"
cd "$(mktemp -d)" || exit 1
trap 'rm -rf "$PWD"' EXIT
touch garage.karbex ent.karbex-enterprise depot.json report.odt table.csv book.xlsx notes.txt form.dot
status=0

# expect "WORDS…" "EXPECTED, sorted, space-separated"
expect() {
  local -a COMP_WORDS
  read -r -a COMP_WORDS <<<"$1"
  [[ $1 == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) COMP_LINE=$1 COMP_POINT=${#1}
  COMPREPLY=()
  _karbex_cli
  local got
  got=$(printf '%s\n' "${COMPREPLY[@]}" | sort | xargs)
  if [[ $got != "$2" ]]; then
    echo "FAIL: '$1' completes to '$got', not '$2'"
    status=1
  fi
}

expect "karbex-cli " "--help --version calc export fee inventory walk"
expect "karbex-cli in" "inventory"
expect "karbex-cli calc --" "-- --decimal-separator --help --json"
expect "karbex-cli export --t" "--template"
expect "karbex-cli calc " "depot.json garage.karbex"
expect "karbex-cli calc --json " "depot.json garage.karbex"
expect "karbex-cli fee " "depot.json ent.karbex-enterprise garage.karbex"
expect "karbex-cli export --out " "report.odt"
expect "karbex-cli export --out=" "report.odt"
expect "karbex-cli inventory --out " "book.xlsx table.csv"
expect "karbex-cli export --template " "form.dot report.odt"
expect "karbex-cli calc --decimal-separator " ", ."
expect "karbex-cli fee --category " "excess permitted temporary"
expect "karbex-cli calc -- --" ""
exit $status
