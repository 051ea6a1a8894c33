#!/usr/bin/env bash
# Several reports in one run: `karbex-cli export --by-five` of 5, 10, 15 and 30 depots (one, two,
# three and six reports: more than the instances it runs at once), interleaved round by round.
# Each further report's cost is the difference to the run of one report less (of the six, the
# mean of the five further ones); the target is at most half the first's.
# Usage: bench/enterprise_reports.sh [BUILD_DIR [RUNS]]   (default: build, 10)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
runs="${2:-10}"
cli="$build/cli/karbex-cli"
[[ -x "$cli" ]] || { echo "no karbex-cli in $build/cli; build it first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for i in $(seq 1 30); do
  sed "s/\"0002\"/\"$(printf '%04d' "$i")\"/" "$root/examples/enterprise/garage-2.karbex" >"$work/d$i.karbex"
done
for n in 5 10 15 30; do
  list=$(seq 1 "$n" | sed 's/.*/"d&.karbex"/' | paste -sd,)
  printf '{"Format": "karbex-enterprise", "Version": 1, "Depots": [%s]}\n' "$list" >"$work/e$n.karbex-enterprise"
done

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
# Interleaved: each round runs one, two and three reports in turn, so all see the same load.
python3 - "$cli" "$work" "$runs" <<'PY'
import statistics, subprocess, sys, time
cli, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
times = {5: [], 10: [], 15: [], 30: []}
for _ in range(runs + 1):
    for n in times:
        start = time.monotonic()
        subprocess.run([cli, "export", "--by-five", f"{work}/e{n}.karbex-enterprise",
                        "--out", f"{work}/r{n}.odt"], check=True)
        times[n].append(time.monotonic() - start)
# The first round warms up.
one, two, three, six = (statistics.median(times[n][1:]) for n in (5, 10, 15, 30))
print(f"one report {one:.3f} s, two {two:.3f} s, three {three:.3f} s, six {six:.3f} s "
      f"(medians of {runs})")
print(f"second report {two - one:.3f} s = {(two - one) / one:.2f} x the first; "
      f"third {three - two:.3f} s = {(three - two) / one:.2f} x; "
      f"of six, each further {(six - one) / 5:.3f} s = {(six - one) / 5 / one:.2f} x")
PY
