#!/bin/sh
# Converts templates/src/avtoN.fodt into the Word 97 templates avtoN.dot, in the folder
# $KARBEX_TEMPLATE_DIR (the build's share/karbex/templates when the build runs it).
# Usage: KARBEX_TEMPLATE_DIR=DIR tools/templates/convert.sh [N ...]   (all five when no number is given)
set -eu
root=$(cd "$(dirname "$0")/../.." && pwd)
src="$root/templates/src"
out=${KARBEX_TEMPLATE_DIR:?the folder to write the templates into}
soffice=${KARBEX_SOFFICE:-soffice}
numbers=${*:-1 2 3 4 5}

# A profile of our own, so that a running office or the user's settings play no part.
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT INT TERM

# No template of an earlier run may pass for this one's.
files=
for n in $numbers; do
  files="$files $src/avto$n.fodt"
  rm -f "$out/avto$n.dot"
done

convert() {
  # shellcheck disable=SC2086
  "$soffice" -env:UserInstallation="file://$profile" --headless --norestore \
    --convert-to 'dot:MS Word 97 Vorlage' --outdir "$out" $files
}

# A brand-new profile may end the first start with code 81 before it converts anything.
status=0
convert || status=$?
if [ "$status" -eq 81 ]; then
  convert
elif [ "$status" -ne 0 ]; then
  exit "$status"
fi
for n in $numbers; do
  test -s "$out/avto$n.dot" || { echo "convert.sh: avto$n.dot was not written" >&2; exit 1; }
done
