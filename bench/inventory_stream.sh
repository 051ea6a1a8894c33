#!/usr/bin/env bash
# Peak memory and time of `karbex-cli inventory` for 1,000 and 10,000 depots, into each format,
# in one run: the memory must stay flat (target: at most 50 MiB for 10,000 depots) and the time
# grow linearly (10,000 depots within 12 times 1,000).
# Usage: bench/inventory_stream.sh [BUILD_DIR]   (default: build)
set -euo pipefail
. "$(dirname "$0")/common.sh"
bench_cli "${1:-}"
bench_scratch

depot_files 10000 "$work/depots"
mapfile -t all < <(ls "$work"/depots/*.karbex | sort)

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
printf '%-6s %7s %10s %9s\n' format depots "peak MiB" seconds
status=0
for format in csv xlsx ods; do
  declare -A secs=()
  for n in 1000 10000; do
    out="$work/inventory.$format"
    rm -f "$out"
    # Three runs, interleaved with the other size's by the loop above: the median time, the
    # largest peak.
    runs=()
    kib=0
    for _ in 1 2 3; do
      /usr/bin/time -q -o "$work/time" -f '%M %e' "$cli" inventory --decimal-separator , --year 2026 \
        "${all[@]:0:$n}" --out "$out" >/dev/null 2>"$work/err" || true
      read -r k t <"$work/time"
      runs+=("$t")
      ((k > kib)) && kib=$k
    done
    seconds=$(printf '%s\n' "${runs[@]}" | sort -n | sed -n 2p)
    [[ -s "$out" ]] || { echo "no $out written:" >&2; cat "$work/err" >&2; exit 1; }
    mib=$(python3 -c "print(f'{$kib/1024:.1f}')")
    printf '%-6s %7d %10s %9s\n' "$format" "$n" "$mib" "$seconds"
    secs[$n]=$seconds
    if [[ $n == 10000 ]] && python3 -c "import sys; sys.exit(0 if $kib/1024 <= 50 else 1)"; then :;
    elif [[ $n == 10000 ]]; then echo "  over 50 MiB" >&2; status=1; fi
  done
  ratio=$(python3 -c "print(f'{${secs[10000]}/max(${secs[1000]},0.01):.1f}')")
  echo "  $format: time 10,000 / 1,000 depots = $ratio (linear: 10)"
  python3 -c "import sys; sys.exit(0 if $ratio <= 12 else 1)" || { echo "  not linear" >&2; status=1; }
  unset secs
done
exit $status
