#!/bin/sh
# Builds the Debian package twice with dpkg-buildpackage, each time from its own copy of the
# source in a folder of a different name, and checks what a user's system gets: the two builds
# byte-identical, the files and their places, the control fields, the hardening, the manual
# pages, the desktop files, the programs unpacked, and lintian --pedantic.
#   package_test.sh SOURCE_DIR SCRATCH VERSION [BUILD_DIR]
set -eu
source=$1 scratch=$2 version=$3 build=${4:-}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

# The scratch folder is removed whole before each run: only one inside the build folder is
# (a wrong argument once took a whole checkout with it).
[ -n "$build" ] || fail "no build folder given: the scratch folder must be inside it"
build_real=$(cd "$build" 2>/dev/null && pwd -P) || fail "no build folder $build"
case $(basename "$scratch") in . | .. | /) fail "scratch folder $scratch: not a folder of its own" ;; esac
scratch_parent=$(cd "$(dirname "$scratch")" 2>/dev/null && pwd -P) ||
  fail "scratch folder $scratch: its parent folder does not exist"
case "$scratch_parent/$(basename "$scratch")" in
  "$build_real"/?*) ;;
  *) fail "scratch folder $scratch is not inside the build folder $build; nothing removed" ;;
esac
rm -rf "$scratch"
mkdir -p "$scratch/home"
jobs=$(nproc)

# debian/control builds with what setup.sh installs: each group of Build-Depends has a package
# of setup.sh's list (Writer and Calc are setup.sh's choice of the two), and each library setup.sh
# installs for the programs is a Build-Depends (not those of the benchmarks and fuzz targets,
# which the package does not build).
setup=$(sed -n '/^packages="/,/"$/p' "$source/setup.sh" | tr -d '"' | sed 's/^packages=//' | tr -s ' \n' '\n')
depends=$(sed -n '/^Build-Depends:/,/^[A-Z]/p' "$source/debian/control" | sed '$d' |
  sed 's/^Build-Depends://' | tr -d '\n' | tr ',' '\n' | sed 's/([^)]*)//g; s/<[^>]*>//g; s/ //g')
for group in $depends; do
  [ "$group" = debhelper-compat ] && continue
  found=
  for name in $(echo "$group" | tr '|' ' '); do
    case "$name" in libreoffice-writer* | libreoffice-calc*) found=1 ;; esac
    echo "$setup" | grep -qx "$name" && found=1
  done
  [ -n "$found" ] || fail "Build-Depends $group is not in setup.sh's packages"
done
for name in $(echo "$setup" | grep -- '-dev$' | grep -vx 'libbenchmark-dev\|libclang-rt-14-dev\|libexpat1-dev'); do
  echo "$depends" | tr '|' '\n' | grep -qx "$name" || fail "setup.sh installs $name, debian/control's Build-Depends lack it"
done

# The tracked and untracked files of the checkout, not its build folders.
copy_source() {
  mkdir -p "$1"
  (cd "$source" && git ls-files -co --exclude-standard -z | xargs -0 tar -cf -) | tar -xf - -C "$1"
}

# A package build as a user makes one, without the tests (the suite runs them itself).
build_package() {
  copy_source "$1/karbex"
  (cd "$1/karbex" && DEB_BUILD_OPTIONS="nocheck parallel=$jobs" \
    dpkg-buildpackage -us -uc -b -Pnocheck >"$1/build.log" 2>&1) ||
    { tail -n 60 "$1/build.log" >&2; fail "dpkg-buildpackage failed in $1"; }
}
build_package "$scratch/first"
# The second in another folder, from files a second younger, in another time zone, with
# another umask.
sleep 1
(umask 0002 && TZ=Asia/Vladivostok build_package "$scratch/second-build")

deb="$scratch/first/karbex_${version}_amd64.deb"
dbgsym="$scratch/first/karbex-dbgsym_${version}_amd64.deb"
[ -f "$deb" ] && [ -f "$dbgsym" ] || fail "dpkg-buildpackage made: $(ls "$scratch/first")"

# Reproducible: the same bytes.
for made in "$deb" "$dbgsym"; do
  other="$scratch/second-build/$(basename "$made")"
  if ! cmp -s "$made" "$other"; then
    dpkg-deb -x "$made" "$scratch/cmp-a" && dpkg-deb -x "$other" "$scratch/cmp-b"
    diff -rq "$scratch/cmp-a" "$scratch/cmp-b" >&2 || true
    fail "the two builds of $(basename "$made") differ"
  fi
done

# Every file where Debian expects it, and nothing else (no test programs, no build leftovers).
root="$scratch/root"
dpkg-deb -x "$deb" "$root"
(cd "$root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/files.txt"
LC_ALL=C sort "$here/expected-files.txt" | diff -u - "$scratch/files.txt" ||
  fail "the package's files differ from tests/package/expected-files.txt"
# The templates the package build made from templates/src are the ones this build made.
for n in 1 2 3 4 5; do
  cmp -s "$root/usr/share/karbex/templates/avto$n.dot" "$build/share/karbex/templates/avto$n.dot" ||
    fail "the package's avto$n.dot differs from the build's share/karbex/templates/avto$n.dot"
done
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Version)" = "$version" ] || fail "package version $(field Version) is not $version"
# libxlsxwriter's from its shlibs (a probe program of the build links it), the font package by
# hand: the window loads Liberation Sans from it.
for lib in libqt6widgets6 libuno-cppu3 libjpeg62-turbo libxlsxwriter4 fonts-liberation2; do
  case "$(field Depends)" in *"$lib"*) ;; *) fail "Depends lacks $lib: $(field Depends)" ;; esac
done
[ "$(field Recommends)" = libreoffice-writer ] || fail "Recommends is '$(field Recommends)'"
[ "$(field Suggests)" = libreoffice-l10n-ru ] || fail "Suggests is '$(field Suggests)'"

# The window's font is the installed package's file, not a copy inside the program.
font=/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf
grep -qF "$font" "$root/usr/bin/karbex" || fail "karbex does not load $font"
python3 -c 'import sys; font = open(sys.argv[1], "rb").read(); program = open(sys.argv[2], "rb").read()
sys.exit(any(font[at:at + 64] in program for at in range(4096, len(font), len(font) // 8)))' \
  "$source/ui/resources/fonts/LiberationSans-Regular.ttf" "$root/usr/bin/karbex" ||
  fail "karbex carries a copy of the font"

# Nothing of the folders it was built in (its source and build folders are both under the
# scratch folder), in any installed file or its debug symbols.
dpkg-deb -x "$dbgsym" "$scratch/dbgsym"
if grep -rlF "$scratch/first" "$root" "$scratch/dbgsym"; then fail "build folder named in the files above"; fi

# Debian's hardening in every program; control-flow protection cannot be had on Debian 12,
# whose C library start files lack the CET note.
programs="$root/usr/bin/karbex $root/usr/bin/karbex-cli $root/usr/libexec/karbex-cli-export"
# shellcheck disable=SC2086
hardening-check --quiet --nocfprotection $programs || fail "hardening-check: $(hardening-check $programs)"

for page in man1/karbex.1 man1/karbex-cli.1 man5/karbex-depot.5 man5/karbex-rates.5; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/$page.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "manual page $page: $warnings"
done
appstreamcli validate --no-net --pedantic --explain "$root"/usr/share/metainfo/*.metainfo.xml ||
  fail "AppStream metainfo does not validate"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop entry"
fi

# Each MIME type the metainfo names is defined by the package, opened by the desktop entry and
# has its icon.
r="$root/usr/share"
desktop=$(sed -n 's|.*<launchable type="desktop-id">\(.*\)</launchable>.*|\1|p' "$r"/metainfo/*.metainfo.xml)
[ -f "$r/applications/$desktop" ] || fail "the metainfo launches $desktop, which is not installed"
for type in $(sed -n 's|.*<mediatype>\(.*\)</mediatype>.*|\1|p' "$r"/metainfo/*.metainfo.xml); do
  grep -q "mime-type type=\"$type\"" "$r"/mime/packages/*.xml || fail "no MIME definition of $type"
  grep -q "^MimeType=.*$type;" "$r/applications/$desktop" || fail "desktop entry lacks $type"
  icon=$(echo "$type" | tr / -)
  [ -f "$r/icons/hicolor/scalable/mimetypes/$icon.svg" ] || fail "no icon $icon.svg"
done

# The screenshots the build made of the window are installed at the sizes the metainfo gives,
# and the package's own catalog names the same pictures as files it carries (AppStream's local
# media), so a software centre finds them offline.
catalog="$r/swcatalog/xml/karbex.xml"
[ -f "$catalog" ] || fail "no AppStream catalog of the package's own"
base=$(sed -n 's|.*media_baseurl="file://\([^"]*\)".*|\1|p' "$catalog")
[ "$base" = /usr/share/karbex/screenshots ] || fail "the catalog's media_baseurl is '$base'"
images() { sed -n 's|.*<image type="source" width="\([0-9]*\)" height="\([0-9]*\)">\(.*\)</image>.*|\3 \1x\2|p' "$1"; }
images "$catalog" >"$scratch/catalog-images.txt"
images "$r"/metainfo/*.metainfo.xml | sed 's|^https://[^ ]*/||' | diff -u - "$scratch/catalog-images.txt" ||
  fail "the catalog's screenshots are not the metainfo's"
[ "$(wc -l <"$scratch/catalog-images.txt")" -ge 3 ] || fail "fewer than three screenshots"
while read -r name said; do
  shot="$root$base/$name"
  [ -f "$shot" ] || fail "screenshot $name is not in the package"
  size=$(od -An -tu1 -j16 -N8 "$shot" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$size" = "$said" ] || fail "the screenshot $name is $size, the metainfo says $said"
done <"$scratch/catalog-images.txt"

# The programs with the bridge search LibreOffice's program folder for the UNO runtime's private
# libraries, and nothing of the build tree; karbex-cli itself loads none of them.
for program in bin/karbex libexec/karbex-cli-export bin/karbex-cli; do
  runpath=$(readelf -d "$root/usr/$program" | sed -n 's/.*R[UN]*PATH.*\[\(.*\)\]/\1/p')
  expected=/usr/lib/libreoffice/program
  [ "$program" = bin/karbex-cli ] && expected=
  [ "$runpath" = "$expected" ] || fail "$program searches '$runpath'"
done

# One version: the package's is the programs'.
for program in karbex karbex-cli; do
  said=$("$root/usr/bin/$program" --version)
  [ "$said" = "$program $version" ] || fail "$program --version says '$said'"
done
HOME="$scratch/home" "$root/usr/bin/karbex-cli" calc --decimal-separator , \
  "$root/usr/share/doc/karbex/examples/depot.json" >"$scratch/calc.txt" ||
  fail "unpacked karbex-cli calc failed"
grep -q '^337 ' "$scratch/calc.txt" || fail "no summary row 337 in: $(cat "$scratch/calc.txt")"
if [ -n "$build" ]; then
  "$build/cli/karbex-cli" calc --decimal-separator , "$source/examples/depot.json" >"$scratch/calc-build.txt"
  cmp -s "$scratch/calc.txt" "$scratch/calc-build.txt" || fail "unpacked karbex-cli calc differs"
fi

# The source package as a sponsor uploads it.
copy_source "$scratch/source/karbex"
(cd "$scratch/source" && dpkg-source -b karbex >"$scratch/source.log" 2>&1) ||
  { cat "$scratch/source.log" >&2; fail "dpkg-source -b"; }

# lintian on the source and both binary packages: no errors and no warnings, pedantic ones
# included; what is kept is overridden in the package, with its reason.
lintian --pedantic --fail-on error,warning,pedantic "$scratch/first/karbex_${version}_amd64.changes" \
  "$scratch/source/karbex_${version}.dsc" \
  >"$scratch/lintian.txt" 2>&1 || { cat "$scratch/lintian.txt" >&2; fail "lintian"; }
grep -v '^running with root privileges' "$scratch/lintian.txt" || true
echo "package: $(basename "$deb"), $(wc -l <"$scratch/files.txt") files, two builds identical"
