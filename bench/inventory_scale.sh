#!/usr/bin/env bash
# `inventory` (CSV into a file) and `fee` of 10,000, 50,000 and 100,000 depots in one run, three
# rounds interleaved: the median time, the largest peak resident set. Targets: 100,000 within 11
# times 10,000, at most 20 MiB at 50,000; and an .xlsx of 100,000 depots, which a sheet cannot
# hold, refused (exit 2) before any depot runs, in under a second.
# Usage: bench/inventory_scale.sh [BUILD_DIR]   (default: build)
set -euo pipefail
. "$(dirname "$0")/common.sh"
bench_cli "${1:-}"
bench_scratch
# 100,000 names on one command line: more than the default stack's quarter holds.
ulimit -s 65536

depot_files 100000 "$work/depots"
cd "$work/depots"
mapfile -t all < <(ls | sort)

echo "load average: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
declare -A runs=() peak=()
for round in 1 2 3; do
  for n in 10000 50000 100000; do
    for command in inventory fee; do
      out=()
      [[ $command == inventory ]] && out=(--out "$work/inventory.csv")
      /usr/bin/time -o "$work/time" -f '%M %e' "$cli" "$command" --decimal-separator , \
        --year 2026 "${all[@]:0:$n}" "${out[@]}" >"$work/stdout" 2>"$work/err" ||
        { cat "$work/err" >&2; exit 1; }
      read -r kib seconds <"$work/time"
      runs[$command.$n]+="$seconds "
      ((kib > ${peak[$command.$n]:-0})) && peak[$command.$n]=$kib
    done
  done
done
status=0
median() { printf '%s\n' $1 | sort -n | sed -n 2p; }
printf '%-10s %7s %10s %9s\n' command depots "peak MiB" seconds
for command in inventory fee; do
  for n in 10000 50000 100000; do
    printf '%-10s %7d %10s %9s\n' "$command" "$n" \
      "$(python3 -c "print(f'{${peak[$command.$n]}/1024:.1f}')")" "$(median "${runs[$command.$n]}")"
  done
  ratio=$(python3 -c "print(f'{$(median "${runs[$command.100000]}")/$(median "${runs[$command.10000]}"):.1f}')")
  echo "  $command: time 100,000 / 10,000 depots = $ratio (target at most 11)"
  python3 -c "import sys; sys.exit(0 if $ratio <= 11 else 1)" || { echo "  not linear" >&2; status=1; }
  python3 -c "import sys; sys.exit(0 if ${peak[$command.50000]}/1024 <= 20 else 1)" ||
    { echo "  over 20 MiB at 50,000" >&2; status=1; }
done

start=$(date +%s.%N)
set +e
"$cli" inventory --year 2026 "${all[@]}" --out "$work/inventory.xlsx" >/dev/null 2>"$work/err"
code=$?
set -e
seconds=$(python3 -c "print(f'{$(date +%s.%N) - $start:.3f}')")
echo "xlsx of 100,000 depots: exit $code after $seconds s"
python3 -c "import sys; print(' ', open(sys.argv[1], encoding='utf-8').read()[20:160])" "$work/err"
[[ $code == 2 && ! -e "$work/inventory.xlsx" ]] || status=1
python3 -c "import sys; sys.exit(0 if $seconds < 1 else 1)" || { echo "  not under a second" >&2; status=1; }
exit $status
