#!/usr/bin/env bash
# Times `karbex-cli calc` as a whole process on the example depot (target: median under 20 ms).
# Usage: bench/cli_process.sh [BUILD_DIR]   (default: build)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cli="$build/cli/karbex-cli"
input="$root/examples/depot.json"
[[ -x "$cli" ]] || { echo "no karbex-cli in $build/cli; build it first" >&2; exit 2; }
"$cli" calc --json --decimal-separator , "$input" >/dev/null

command -v hyperfine >/dev/null || { echo "hyperfine is needed (Debian package hyperfine)" >&2; exit 2; }
report="$(mktemp)"
trap 'rm -f "$report"' EXIT
hyperfine --warmup 20 --runs 300 -N --export-json "$report" \
  "$cli calc --json --decimal-separator , $input"
median_ms="$(python3 -c 'import json,sys; print("%.2f" % (json.load(open(sys.argv[1]))["results"][0]["median"] * 1000))' "$report")"
echo "median: ${median_ms} ms (target < 20 ms)"
python3 -c 'import sys; sys.exit(0 if float(sys.argv[1]) < 20 else 1)' "$median_ms"
