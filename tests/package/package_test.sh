#!/bin/sh
# Builds the Debian package from the build tree, unpacks it and checks it as a user's system
# would see it: the files and their places, the control fields, the programs run from where
# they were unpacked, and lintian.
#   package_test.sh BUILD_DIR SOURCE_DIR SCRATCH VERSION
set -eu
build=$1 source=$2 scratch=$3 version=$4
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf "$scratch"
mkdir -p "$scratch/out" "$scratch/home"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; }
deb="$scratch/out/karbex_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(ls "$scratch/out")"

# Every file where Debian expects it, and nothing else (no test programs, no build leftovers).
dpkg-deb -x "$deb" "$scratch/root"
(cd "$scratch/root" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$scratch/files.txt"
LC_ALL=C sort "$here/expected-files.txt" | diff -u - "$scratch/files.txt" ||
  fail "the package's files differ from tests/package/expected-files.txt"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
deps=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libuno-cppu3 libjpeg62-turbo; do
  case "$deps" in *"$lib"*) ;; *) fail "Depends lacks $lib: $deps" ;; esac
done
[ "$(dpkg-deb -f "$deb" Recommends)" = "libreoffice-writer | libreoffice-writer-nogui" ] ||
  fail "Recommends is '$(dpkg-deb -f "$deb" Recommends)'"

# Compressed the reproducible way: best compression, no name, no time stamp.
for gz in "$scratch"/root/usr/share/man/man1/*.gz "$scratch/root/usr/share/doc/karbex/changelog.gz"; do
  header=$(od -An -tx1 -N10 "$gz" | tr -d ' \n')
  [ "$header" = "1f8b0800000000000203" ] || fail "$gz is not gzip -9n (header $header)"
done
for page in karbex karbex-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$scratch/root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done
appstreamcli validate --no-net "$scratch"/root/usr/share/metainfo/*.metainfo.xml ||
  fail "AppStream metainfo does not validate"

# Each MIME type the metainfo names is defined by the package and opened by the desktop entry.
r="$scratch/root/usr/share"
for type in $(sed -n 's|.*<mediatype>\(.*\)</mediatype>.*|\1|p' "$r"/metainfo/*.metainfo.xml); do
  grep -q "mime-type type=\"$type\"" "$r"/mime/packages/*.xml || fail "no MIME definition of $type"
  grep -q "^MimeType=.*$type;" "$r/applications/karbex.desktop" || fail "desktop entry lacks $type"
done

# The programs with the bridge search LibreOffice's program folder for the UNO runtime's private
# libraries, and nothing of the build tree; karbex-cli itself loads none of them.
for program in bin/karbex libexec/karbex-cli-export bin/karbex-cli; do
  runpath=$(readelf -d "$scratch/root/usr/$program" | sed -n 's/.*R[UN]*PATH.*\[\(.*\)\]/\1/p')
  expected=/usr/lib/libreoffice/program
  [ "$program" = bin/karbex-cli ] && expected=
  [ "$runpath" = "$expected" ] || fail "$program searches '$runpath'"
done

# One version: the package's is the program's.
[ "$("$scratch/root/usr/bin/karbex-cli" --version)" = "karbex-cli $version" ] ||
  fail "karbex-cli --version says '$("$scratch/root/usr/bin/karbex-cli" --version)'"

# The unpacked command line computes what the build tree's does.
HOME="$scratch/home" "$scratch/root/usr/bin/karbex-cli" calc --decimal-separator , \
  "$source/examples/depot.json" >"$scratch/calc.txt" || fail "unpacked karbex-cli calc failed"
"$build/cli/karbex-cli" calc --decimal-separator , "$source/examples/depot.json" >"$scratch/calc-build.txt"
cmp -s "$scratch/calc.txt" "$scratch/calc-build.txt" || fail "unpacked karbex-cli calc differs"
grep -q '^337 ' "$scratch/calc.txt" || fail "no summary row 337 in: $(cat "$scratch/calc.txt")"

# lintian: no errors and no warnings (what is kept is overridden in the package, with a reason).
if ! lintian --fail-on error,warning "$deb" >"$scratch/lintian.txt" 2>&1; then
  grep -v '^running with root privileges' "$scratch/lintian.txt" >&2
  fail "lintian"
fi
grep -v '^running with root privileges' "$scratch/lintian.txt" || true
echo "package: $(basename "$deb"), $(wc -l <"$scratch/files.txt") files"
