#!/bin/sh
# Runs the package's autopkgtest (debian/tests/control) on this system with autopkgtest's null
# runner, against the package package_test.sh built, then purges it. Needs root; the system's
# own karbex, if one is installed, is not touched (exit 77: skipped).
#   package_autopkgtest.sh SCRATCH VERSION
set -eu
scratch=$1 version=$2
. "$(dirname "$0")/installing.sh"
command -v autopkgtest >/dev/null || { echo "skipped: no autopkgtest"; exit 77; }
take_system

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
