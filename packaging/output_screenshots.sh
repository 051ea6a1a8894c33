#!/bin/sh
# The screenshots of what the programs write, made by the build from the example enterprise:
# a results page of its report (karbex-cli export, a headless Writer of its own) and the first
# sheet of its workbook as LibreOffice Calc lays it out on the page (the .ods printed to PDF).
# Both pages are drawn by pdftoppm at 80 dots per inch: A4 gives 662 x 936 pixels.
#   output_screenshots.sh KARBEX_CLI SOFFICE PDFTOPPM EXAMPLES_DIR OUT_DIR
set -eu
cli=$1 soffice=$2 pdftoppm=$3 examples=$4 out=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM
mkdir -p "$work/home" "$out"
# Whatever the machine's ~/Karbex holds, the installed templates (the build's) are used.
export HOME="$work/home"

"$cli" export --decimal-separator , "$examples"/garage-1.karbex "$examples"/garage-2.karbex \
  "$examples"/garage-3.karbex --out "$work/report.pdf"
"$pdftoppm" -f 2 -l 2 -r 80 -png -singlefile "$work/report.pdf" "$work/report"

"$cli" inventory --decimal-separator , "$examples"/garage-1.karbex "$examples"/garage-2.karbex \
  "$examples"/garage-3.karbex --year 2026 --out "$work/inventory.ods"
# Numbers as a Russian Calc shows them, whatever the build machine's locale.
mkdir -p "$work/profile/user"
cat >"$work/profile/user/registrymodifications.xcu" <<'XCU'
<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Setup/L10N"><prop oor:name="ooSetupSystemLocale" oor:op="fuse"><value>ru-RU</value></prop></item>
</oor:items>
XCU
convert() {
  "$soffice" -env:UserInstallation="file://$work/profile" --headless --norestore \
    --convert-to pdf --outdir "$work" "$work/inventory.ods" >/dev/null 2>&1
}
# A brand-new profile may end the first start with code 81 before it converts anything.
status=0
convert || status=$?
if [ "$status" -eq 81 ]; then convert; elif [ "$status" -ne 0 ]; then exit "$status"; fi
"$pdftoppm" -f 1 -l 1 -r 80 -png -singlefile "$work/inventory.pdf" "$work/workbook"

mv "$work/report.png" "$out/report.png"
mv "$work/workbook.png" "$out/workbook.png"
