# What the tests that install the package share; sourced with `scratch` and `version` set.
fail() { echo "FAIL: $*" >&2; exit 1; }
deb="$scratch/first/karbex_${version}_amd64.deb"
installed() { dpkg-query -W -f='${db:Status-Status}' karbex 2>/dev/null || true; }

# The system to this test alone: the package built, root, one installation at a time whoever
# runs the test, and the system's own karbex, if one is installed, not touched (exit 77:
# skipped); the package purged however the test ends.
take_system() {
  [ -f "$deb" ] || fail "run the package test first"
  [ "$(id -u)" -eq 0 ] || { echo "skipped: installing needs root"; exit 77; }
  exec 9>/run/lock/karbex-package-test.lock
  flock -w 600 9 || fail "another package test holds the lock"
  case "$(installed)" in
    "" | not-installed) ;;
    *) echo "skipped: karbex is already installed ($(installed))"; exit 77 ;;
  esac
  trap 'dpkg --purge karbex >/dev/null 2>&1 || true' EXIT
}
