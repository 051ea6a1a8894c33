#!/usr/bin/env bash
# What linking libxlsxwriter into karbex-cli would cost every start: `karbex-cli calc` as it is
# (the library opened only when an .xlsx is written) against the same run with the library and
# what it pulls in (minizip, libcrypto) loaded at start, as a link would load them.
# Usage: bench/xlsxwriter_startup.sh [BUILD_DIR]   (default: build)
set -euo pipefail
. "$(dirname "$0")/common.sh"
bench_cli "${1:-}"
input="$root/examples/depot.json"
library=$(grep -a -o -m1 'libxlsxwriter\.so\.[0-9]*' "$cli" | sed -n 1p)
[[ -n "$library" ]] || { echo "karbex-cli names no libxlsxwriter soname" >&2; exit 2; }
# awk reads to the end: ldconfig, cut off early, would end the script with SIGPIPE.
path=$(/sbin/ldconfig -p | awk -v l="$library" '$1 == l && p == "" {p = $NF} END {print p}')
[[ -n "$path" ]] || { echo "$library is not installed" >&2; exit 2; }
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine_medians "$cli calc --decimal-separator , $input" \
  "env LD_PRELOAD=$path $cli calc --decimal-separator , $input" \
  "env $cli calc --decimal-separator , $input"
python3 - "${medians[@]}" <<'PY'
import sys
plain, linked, env = map(float, sys.argv[1:])
print(f"median: calc {plain:.2f} ms; through env: {env:.2f} ms without the library, "
      f"{linked:.2f} ms with it loaded at start (+{linked - env:.2f} ms a start)")
PY
