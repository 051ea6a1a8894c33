#!/bin/sh
# The unpacked karbex-cli fills its installed template in a headless LibreOffice: the example
# depot's report holds its carbon monoxide figure and no placeholder of the template.
#   package_export_test.sh SCRATCH   (SCRATCH as package_test.sh left it)
set -eu
scratch=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$scratch/root/usr/bin/karbex-cli" ] || fail "run the package test first"
out="$scratch/report.odt"
rm -f "$out"
HOME="$scratch/home" "$scratch/root/usr/bin/karbex-cli" export --decimal-separator , \
  "$scratch/root/usr/share/doc/karbex/examples/depot.json" --out "$out" || fail "karbex-cli export exited $?"
python3 - "$out" <<'PY'
import re, sys, zipfile
text = re.sub(r"<[^>]+>", " ", zipfile.ZipFile(sys.argv[1]).read("content.xml").decode())
words = set(text.split())
assert "1,337" in words, "no CO t/year figure 1,337 in the report"
left = {w for w in words if re.fullmatch(r"ist\d*|pr", w)}
assert not left, f"placeholders left in the report: {sorted(left)[:10]}"
PY
echo "report: $out"
