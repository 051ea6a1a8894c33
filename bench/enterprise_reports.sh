#!/usr/bin/env bash
# Several reports in one run: `karbex-cli export --by-five` of 5, 10 and 15 depots (one, two and
# three reports, one LibreOffice instance), interleaved by hyperfine. Each further report's cost
# is the difference to the run of one report less; the target is at most half the first's.
# Usage: bench/enterprise_reports.sh [BUILD_DIR [RUNS]]   (default: build, 10)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-10}"
cli="$build/cli/karbex-cli"
[[ -x "$cli" ]] || { echo "no karbex-cli in $build/cli; build it first" >&2; exit 2; }
command -v hyperfine >/dev/null || { echo "hyperfine is needed" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for i in $(seq 1 15); do
  sed "s/\"0002\"/\"$(printf '%04d' "$i")\"/" "$root/examples/enterprise/garage-2.karbex" >"$work/d$i.karbex"
done
for n in 5 10 15; do
  list=$(seq 1 "$n" | sed 's/.*/"d&.karbex"/' | paste -sd,)
  printf '{"Format": "karbex-enterprise", "Version": 1, "Depots": [%s]}\n' "$list" >"$work/e$n.karbex-enterprise"
done

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
hyperfine --runs "$runs" --warmup 1 --export-json "$work/runs.json" \
  -n one "$cli export --by-five $work/e5.karbex-enterprise --out $work/r5.odt" \
  -n two "$cli export --by-five $work/e10.karbex-enterprise --out $work/r10.odt" \
  -n three "$cli export --by-five $work/e15.karbex-enterprise --out $work/r15.odt" >/dev/null
python3 - "$work/runs.json" <<'PY'
import json, sys
r = {x["command"]: x["median"] for x in json.load(open(sys.argv[1]))["results"]}
one, two, three = r["one"], r["two"], r["three"]
print(f"one report {one:.3f} s, two {two:.3f} s, three {three:.3f} s (medians)")
print(f"second report {two - one:.3f} s = {(two - one) / one:.2f} x the first; "
      f"third {three - two:.3f} s = {(three - two) / one:.2f} x")
PY
