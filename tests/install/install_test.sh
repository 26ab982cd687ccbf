#!/usr/bin/env bash
# The installed programs as a user gets them: cmake --install into a staging directory, the
# installed thb --version, the manual pages rendered without a warning, the documents where
# Debian keeps them, and the .deb that CPack makes from the same build, with the programs, pages
# and documents in it, its programs stripped and running once unpacked, and its dependencies
# filled in (those of the links, and cairo with its font, which thbtool loads for a PDF).
# Usage: install_test.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "install test: $*" >&2; exit 1; }

DESTDIR="$work/stage" cmake --install "$build" --prefix /usr >/dev/null
stage="$work/stage/usr"
for program in thb thbinst thbtool; do
  [ -x "$stage/bin/$program" ] || fail "bin/$program was not installed"
  page="$stage/share/man/man1/$program.1.gz"
  [ -f "$page" ] || fail "man1/$program.1.gz was not installed"
  warnings=$(gzip -dc "$page" | groff -man -ww -z 2>&1)
  [ -z "$warnings" ] || fail "$program.1 renders with warnings: $warnings"
  shown=$(MANWIDTH=80 man -l "$page" 2>/dev/null | head -n 5)
  echo "$shown" | grep -q "NAME" || fail "man -l does not show $program.1.gz"
done
# Where Debian keeps a package's documents: under its own name, with its copyright and its
# changelog, whose newest entry is the version the programs report.
doc="$stage/share/doc/thb"
for file in README.md copyright changelog.gz; do
  [ -f "$doc/$file" ] || fail "share/doc/thb/$file was not installed"
done
# thbtool loads cairo when a PDF is asked for, never at its start: it links none of cairo's
# libraries, and the .deb names them instead (below).
needed=$(readelf -d "$stage/bin/thbtool" | grep NEEDED || true)
if echo "$needed" | grep -E -q "cairo|fontconfig|freetype|pixman|X11|xcb|ical|icu"; then
  fail "thbtool links a library of cairo's: $needed"
fi
version=$("$stage/bin/thb" --version)
[ "$version" = "thb 1.1" ] || fail "installed thb --version said '$version'"
newest=$(gzip -dc "$doc/changelog.gz" | sed -n 1p)
case "$newest" in
  "thb (${version#thb }) "*) ;;
  *) fail "the changelog's newest entry '$newest' is not that of $version" ;;
esac

(cd "$work" && cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null) ||
  fail "cpack could not make the .deb"
deb=$(ls "$work"/package/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb"
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/thb ./usr/bin/thbinst ./usr/bin/thbtool ./usr/share/man/man1/thb.1.gz \
  ./usr/share/man/man1/thbinst.1.gz ./usr/share/man/man1/thbtool.1.gz \
  ./usr/share/doc/thb/README.md ./usr/share/doc/thb/copyright ./usr/share/doc/thb/changelog.gz; do
  echo "$contents" | grep -q " $path\$" || fail "the .deb lacks $path"
done
# Unpacked as dpkg would, the programs run and their pages show.
dpkg-deb -x "$deb" "$work/root"
for program in thb thbinst thbtool; do
  if readelf -S "$work/root/usr/bin/$program" | grep -q '[.]symtab'; then
    fail "$program in the .deb keeps its symbols (not stripped)"
  fi
done
version=$("$work/root/usr/bin/thbtool" --version)
[ "$version" = "thbtool 1.1" ] || fail "thbtool from the .deb said '$version'"
(cd "$work" && "$work/root/usr/bin/thbtool" init . >/dev/null &&
  "$work/root/usr/bin/thbtool" check THBTable.FIL >/dev/null) ||
  fail "thbtool from the .deb could not make and check a table"
shown=$(MANWIDTH=80 man -l "$work/root/usr/share/man/man1/thb.1.gz" 2>/dev/null)
echo "$shown" | grep -q "NAME" || fail "thb.1.gz from the .deb does not show"
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -q "libc6" || fail "the .deb's dependencies were not filled in: '$depends'"
for package in libcairo2 fonts-dejavu-core libical3; do
  echo "$depends" | grep -q "$package" || fail "the .deb does not depend on $package: '$depends'"
done
echo "install test: $(basename "$deb") holds the programs and pages; Depends: $depends"
