#!/bin/sh
# Builds the fuzz targets with clang and runs each for a bounded time (default 30 s).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${FUZZ_BUILD_DIR:-$root/build-fuzz}
seconds=${1:-30}
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DKARBEX_BUILD_FUZZ=ON -DKARBEX_BUILD_UI=OFF \
  -DKARBEX_BUILD_UNO=OFF -DKARBEX_BUILD_TESTS=OFF -DKARBEX_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target number_text_fuzz -j"$(nproc)" >/dev/null
corpus="$build/corpus-number-text"
mkdir -p "$corpus"
for seed in ",2,5" ".2.5" ",1,5E-3" ",\$10" ", 3 " ",0,0009996" ",1E0500"; do
  printf '%s' "$seed" >"$corpus/$(printf '%s' "$seed" | md5sum | cut -c1-8)"
done
"$build/fuzz/number_text_fuzz" -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 \
  "$corpus" 2>&1 | tail -n 12
