# What the benchmark scripts share; each sources it after `set -euo pipefail`.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The build folder given (by default build/), as an absolute path, and its karbex-cli: `build`
# and `cli`; exit 2 where there is none.
bench_cli() {
  build="$(cd "${1:-$root/build}" 2>/dev/null && pwd)" ||
    { echo "no build folder ${1:-$root/build}" >&2; exit 2; }
  cli="$build/cli/karbex-cli"
  [[ -x "$cli" ]] || { echo "no karbex-cli in $build/cli; build it first" >&2; exit 2; }
}

# GNU time, which the peak memory figures come from (exit 2 without it), and a new folder in
# `work`, removed when the script exits.
bench_scratch() {
  [[ -x /usr/bin/time ]] || { echo "GNU time is needed (Debian package time)" >&2; exit 2; }
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
}

# Each command 300 times after 20 to warm up, started straight (no shell between); sets
# `medians` to their medians in milliseconds, in the order given.
hyperfine_medians() {
  command -v hyperfine >/dev/null || { echo "hyperfine is needed (Debian package hyperfine)" >&2; exit 2; }
  local report
  report="$(mktemp)"
  hyperfine --warmup 20 --runs 300 -N --export-json "$report" "$@" || { rm -f "$report"; exit 1; }
  mapfile -t medians < <(python3 -c '
import json, sys
for r in json.load(open(sys.argv[1]))["results"]: print(r["median"] * 1000)' "$report")
  rm -f "$report"
}

# COUNT depot files in the new folder DIR: the example enterprise's three garages in turn, each
# its own source number; both the number and the name (less .karbex) as wide as COUNT.
depot_files() {
  python3 - "$root/examples/enterprise" "$2" "$1" <<'PY'
import json, os, sys
src, dst, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
width = len(str(count))
os.makedirs(dst)
garages = [json.load(open(os.path.join(src, f"garage-{k}.karbex"), encoding="utf-8")) for k in (1, 2, 3)]
for i in range(count):
    d = dict(garages[i % 3])
    d["SourceNumber"] = f"{i + 1:0{width}d}"
    with open(os.path.join(dst, f"{i:0{width}d}.karbex"), "w", encoding="utf-8") as f:
        json.dump(d, f, ensure_ascii=False)
PY
}
