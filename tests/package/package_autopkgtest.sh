#!/bin/sh
# Runs the package's autopkgtest (debian/tests/control) on this system with autopkgtest's null
# runner, against the package package_test.sh built, then purges it. Needs root; the system's
# own karbex, if one is installed, is not touched (exit 77: skipped).
#   package_autopkgtest.sh SCRATCH VERSION
set -eu
scratch=$1 version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
deb="$scratch/first/karbex_${version}_amd64.deb"
[ -f "$deb" ] || fail "run the package test first"
[ "$(id -u)" -eq 0 ] || { echo "skipped: installing needs root"; exit 77; }
command -v autopkgtest >/dev/null || { echo "skipped: no autopkgtest"; exit 77; }
installed() { dpkg-query -W -f='${db:Status-Status}' karbex 2>/dev/null || true; }

# One installation at a time on this system, whoever runs the test.
exec 9>/run/lock/karbex-package-test.lock
flock -w 600 9 || fail "another package test holds the lock"
case "$(installed)" in
  "" | not-installed) ;;
  *) echo "skipped: karbex is already installed ($(installed))"; exit 77 ;;
esac
trap 'dpkg --purge karbex >/dev/null 2>&1 || true' EXIT

out="$scratch/autopkgtest"
rm -rf "$out"
status=0
autopkgtest --output-dir "$out" "$deb" "$scratch/first/karbex" -- null >"$scratch/autopkgtest.log" 2>&1 ||
  status=$?
grep -E '^(cli|export) ' "$out/summary" 2>/dev/null || true
[ "$status" -eq 0 ] || { tail -n 40 "$scratch/autopkgtest.log" >&2; fail "autopkgtest exited $status"; }
grep -qx 'cli *PASS' "$out/summary" || fail "the test cli did not pass: $(cat "$out/summary")"
grep -qx 'export *PASS' "$out/summary" || fail "the test export did not pass: $(cat "$out/summary")"
echo "autopkgtest: cli and export passed"
