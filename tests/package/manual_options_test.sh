#!/bin/sh
# The manual pages say what --help says: every command and option karbex-cli --help and each
# command's --help list is described in karbex-cli(1), every option of karbex --help in karbex(1),
# and each page renders without a warning in 80 columns.
#   manual_options_test.sh KARBEX_CLI KARBEX|- MAN_DIR
set -eu
cli=$1 window=$2 man=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
# Options as a page writes them: \-\-out.
in_page() { sed 's/\\-/-/g' "$2" | grep -qF -- "$1"; }
commands=$("$cli" --help | sed -n 's/^ *\(Использование: \)\{0,1\}karbex-cli \([a-z]*\) .*/\2/p' | sort -u)
[ -n "$commands" ] || fail "karbex-cli --help lists no command"
for command in $commands; do
  grep -q "^\.B $command\$" "$man/karbex-cli.1" || fail "karbex-cli(1) has no entry for $command"
  for option in $("$cli" "$command" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    in_page "$option" "$man/karbex-cli.1" || fail "karbex-cli(1) does not describe $option of $command"
  done
done
if [ "$window" != - ]; then
  for option in $("$window" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    in_page "$option" "$man/karbex.1" || fail "karbex(1) does not describe $option"
  done
fi
for page in "$man"/*.[15]; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done
echo "manuals: $(echo $commands | wc -w) commands, their options and the window's described"
