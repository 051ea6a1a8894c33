#!/usr/bin/env bash
# Times `karbex-cli calc` as a whole process on the example depot (target: median under 20 ms),
# side by side with a C++ program that does nothing (target: calc at most 2 times that).
# Usage: bench/cli_process.sh [BUILD_DIR]   (default: build)
set -euo pipefail
. "$(dirname "$0")/common.sh"
bench_cli "${1:-}"
floor="$build/bench/do_nothing"
input="$root/examples/depot.json"
[[ -x "$floor" ]] || { echo "no do_nothing in $build/bench; build it first" >&2; exit 2; }
"$cli" calc --json --decimal-separator , "$input" >/dev/null

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine_medians "$cli calc --json --decimal-separator , $input" \
  "$cli calc --decimal-separator , $input" "$floor"
python3 - "${medians[@]}" <<'PY'
import sys
json_ms, table_ms, floor_ms = map(float, sys.argv[1:])
print(f"median: calc --json {json_ms:.2f} ms (target < 20 ms), calc {table_ms:.2f} ms, "
      f"do-nothing {floor_ms:.2f} ms")
print(f"calc / do-nothing: {table_ms / floor_ms:.2f} (target <= 2)")
sys.exit(0 if json_ms < 20 and table_ms / floor_ms <= 2 else 1)
PY
