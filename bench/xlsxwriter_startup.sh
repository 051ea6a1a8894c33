#!/usr/bin/env bash
# What linking libxlsxwriter into karbex-cli would cost every start: `karbex-cli calc` as it is
# (the library opened only when an .xlsx is written) against the same run with the library and
# what it pulls in (minizip, libcrypto) loaded at start, as a link would load them.
# Usage: bench/xlsxwriter_startup.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cli="$build/cli/karbex-cli"
input="$root/examples/depot.json"
[[ -x "$cli" ]] || { echo "no karbex-cli in $build; build it first" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed (Debian package hyperfine)" >&2; exit 2; }
library=$(grep -a -o -m1 'libxlsxwriter\.so\.[0-9]*' "$cli" | sed -n 1p)
[[ -n "$library" ]] || { echo "karbex-cli names no libxlsxwriter soname" >&2; exit 2; }
path=$(/sbin/ldconfig -p | awk -v l="$library" '$1 == l {print $NF; exit}')
[[ -n "$path" ]] || { echo "$library is not installed" >&2; exit 2; }
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine --warmup 20 --runs 300 -N --export-json "$report" \
  "$cli calc --decimal-separator , $input" \
  "env LD_PRELOAD=$path $cli calc --decimal-separator , $input" \
  "env $cli calc --decimal-separator , $input"
python3 - "$report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
plain, linked, env = (x["median"] * 1000 for x in r)
print(f"median: calc {plain:.2f} ms; through env: {env:.2f} ms without the library, "
      f"{linked:.2f} ms with it loaded at start (+{linked - env:.2f} ms a start)")
PY
