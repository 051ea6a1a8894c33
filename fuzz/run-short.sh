#!/bin/sh
# Builds the fuzz targets with clang and runs each for a bounded time (default 30 s a target);
# prints each one's executions and coverage edges, and fails on the first crash it finds.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-30}
targets="number_text_fuzz scenario_fuzz flow_fuzz depot_round_trip_fuzz inventory_fuzz
  workbook_fuzz csv_fuzz rates_fuzz"
mkdir -p "$build"
if ! CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKARBEX_BUILD_FUZZ=ON -DKARBEX_BUILD_UI=OFF -DKARBEX_BUILD_UNO=OFF -DKARBEX_BUILD_TESTS=OFF \
  -DKARBEX_BUILD_BENCH=OFF >"$build/configure.log" 2>&1; then
  cat "$build/configure.log" >&2
  exit 1
fi
# shellcheck disable=SC2086
if ! cmake --build "$build" --target $targets -j"$(nproc)" >"$build/build.log" 2>&1; then
  grep -E -A12 'FAILED|error' "$build/build.log" | head -n 60 >&2
  echo "fuzz targets did not build (all of it in $build/build.log)" >&2
  exit 1
fi

seed() {  # seed DIR TEXT
  printf '%s' "$2" >"$1/$(printf '%s' "$2" | md5sum | cut -c1-8)"
}
corpus="$build/corpus"
for target in $targets; do mkdir -p "$corpus/$target"; done
for s in ",2,5" ".2.5" ",1,5E-3" ",\$10" ", 3 " ",0,0009996" ",1E0500"; do
  seed "$corpus/number_text_fuzz" "$s"
done
cp "$root"/examples/*.json "$corpus/scenario_fuzz/"
seed "$corpus/scenario_fuzz" '{"VehicleCount[Truck][Diesel]": "3", "Stage": "Counts"}'
# Type a count, confirm the counts, forward, confirm again, export. Written by printf itself:
# a shell variable or $(…) cannot hold its NUL bytes.
printf '\001\000\000\001\0015\002\000\003\002\001\011' >"$corpus/flow_fuzz/counts-confirmed"
# The round trip: the first byte picks the separator (odd: ','), the depot's text follows.
for f in "$root"/examples/*.json "$root"/examples/enterprise/*.karbex; do
  { printf ','; cat "$f"; } >"$corpus/depot_round_trip_fuzz/comma-$(basename "$f")"
  { printf '.'; cat "$f"; } >"$corpus/depot_round_trip_fuzz/point-$(basename "$f")"
done
# A fuel stage stopped half-way by a division by zero.
seed "$corpus/depot_round_trip_fuzz" ',{"VehicleCount[Truck][Petrol]": "10", "ReleaseFactor": "0", "FuelUnit[PetrolUnleaded]": "кг", "FuelQuantity[PetrolUnleaded]": "500"}'
# The inventory takes depots split at form feeds.
cp "$root"/examples/enterprise/*.karbex "$corpus/inventory_fuzz/"
{ cat "$root/examples/enterprise/garage-1.karbex"; printf '\f'; cat "$root/examples/enterprise/garage-2.karbex"; } \
  >"$corpus/inventory_fuzz/two-garages"
# The workbook: a format byte (bit 0 .ods, bit 1 '.'), then six texts a source, at form feeds.
printf '\000%s\f%s\f%s\f%s\f%s\f%s' 6001 'Открытая стоянка' 'Стоянка' '2,5' 10 5 \
  >"$corpus/workbook_fuzz/xlsx-one"
printf '\001%s\f%s\f\f\f\f\f%s' '=HYPERLINK("x";"y")' '<&>"' 0002 >"$corpus/workbook_fuzz/ods-two"
printf '%s\f%s\f%s\f%s\f%s' 6001 '=1+1' -2 '@SUM(A1)' '6001;1' >"$corpus/csv_fuzz/five"
cp "$root"/paperwork/rates/*.json "$corpus/rates_fuzz/"

status=0
for target in $targets; do
  log="$build/$target.log"
  if "$build/fuzz/$target" -max_total_time="$seconds" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$build/$target-" "$corpus/$target" >"$log" 2>&1; then
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    edges=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
    echo "$target: $execs executions, $edges edges in ${seconds} s"
  else
    echo "$target FAILED (artifacts: $build/$target-*):" >&2
    tail -n 40 "$log" >&2
    status=1
  fi
done
exit $status
