#!/bin/sh
# Installs the package package_test.sh built, as a user's system would, runs it, then removes
# and purges it and checks that nothing of it is left. Needs root; the system's own karbex, if
# one is installed, is not touched (exit 77: skipped).
#   package_install_test.sh SCRATCH VERSION
set -eu
scratch=$1 version=$2
. "$(dirname "$0")/installing.sh"
take_system

apt() { DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=300 "$@"; }
apt install --no-install-recommends "$deb" >"$scratch/install.log" 2>&1 ||
  { cat "$scratch/install.log" >&2; fail "apt-get install"; }
[ "$(installed)" = installed ] || fail "dpkg says '$(installed)' after installing"

home=$(mktemp -d)
[ "$(HOME=$home karbex --version)" = "karbex $version" ] || fail "karbex --version"
(cd "$home" && HOME=$home karbex-cli calc --decimal-separator , \
  /usr/share/doc/karbex/examples/depot.json >calc.txt) || fail "karbex-cli calc exited $?"
grep -q '^337 ' "$home/calc.txt" || fail "no summary row 337 in: $(cat "$home/calc.txt")"
(cd "$home" && HOME=$home karbex-cli inventory --decimal-separator , \
  /usr/share/doc/karbex/examples/enterprise/garage-*.karbex --out inventory.csv) ||
  fail "karbex-cli inventory exited $?"
cmp -s "$home/inventory.csv" /usr/share/doc/karbex/examples/enterprise/inventory.csv ||
  fail "the inventory of the installed examples differs from theirs"
man -w karbex-depot >/dev/null || fail "man does not find karbex-depot(5)"
if command -v update-mime-database >/dev/null; then
  [ -f /usr/share/mime/application/x-karbex-depot.xml ] || fail "the MIME database lacks the depot type"
fi
rm -rf "$home"
dpkg -L karbex | LC_ALL=C sort >"$scratch/installed.txt"

apt remove karbex >"$scratch/remove.log" 2>&1 || { cat "$scratch/remove.log" >&2; fail "apt-get remove"; }
# Nothing of it is known to apt once removed: dpkg purges what may be left.
dpkg --purge karbex >>"$scratch/remove.log" 2>&1 || { cat "$scratch/remove.log" >&2; fail "dpkg --purge"; }
[ "$(installed)" = not-installed ] || [ -z "$(installed)" ] || fail "dpkg says '$(installed)' after purging"
trap - EXIT
# Every file gone, and the folders only the package had.
while read -r path; do
  [ -d "$path" ] && continue
  [ ! -e "$path" ] || fail "$path left after purging"
done <"$scratch/installed.txt"
for folder in /usr/share/karbex /usr/share/doc/karbex; do
  [ ! -e "$folder" ] || fail "$folder left after purging"
done
[ ! -e /usr/share/mime/application/x-karbex-depot.xml ] || fail "the MIME database keeps the depot type"
echo "installed, ran, removed and purged karbex $version"
