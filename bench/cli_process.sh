#!/usr/bin/env bash
# Times `karbex-cli calc` as a whole process on the example depot (target: median under 20 ms),
# side by side with a C++ program that does nothing (target: calc at most 2 times that).
# Usage: bench/cli_process.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cli="$build/cli/karbex-cli"
floor="$build/bench/do_nothing"
input="$root/examples/depot.json"
[[ -x "$cli" && -x "$floor" ]] || { echo "no karbex-cli or do_nothing in $build; build it first" >&2; exit 2; }
"$cli" calc --json --decimal-separator , "$input" >/dev/null

command -v hyperfine >/dev/null || { echo "hyperfine is needed (Debian package hyperfine)" >&2; exit 2; }
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine --warmup 20 --runs 300 -N --export-json "$report" \
  "$cli calc --json --decimal-separator , $input" \
  "$cli calc --decimal-separator , $input" \
  "$floor"
python3 - "$report" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))["results"]
json_ms, table_ms, floor_ms = (x["median"] * 1000 for x in r)
print(f"median: calc --json {json_ms:.2f} ms (target < 20 ms), calc {table_ms:.2f} ms, "
      f"do-nothing {floor_ms:.2f} ms")
print(f"calc / do-nothing: {table_ms / floor_ms:.2f} (target <= 2)")
sys.exit(0 if json_ms < 20 and table_ms / floor_ms <= 2 else 1)
PY
