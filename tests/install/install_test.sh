#!/usr/bin/env bash
# The installed programs as a user gets them: cmake --install into a staging directory, the
# installed thb --version, the manual pages rendered without a warning, and the .deb that CPack
# makes from the same build, with the programs and pages in it and its dependencies filled in
# (those of the links, and cairo with its font, which thbtool loads for a PDF).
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
  [ -f "$stage/share/man/man1/$program.1" ] || fail "man1/$program.1 was not installed"
  warnings=$(groff -man -ww -z "$stage/share/man/man1/$program.1" 2>&1)
  [ -z "$warnings" ] || fail "$program.1 renders with warnings: $warnings"
  shown=$(MANWIDTH=80 man -l "$stage/share/man/man1/$program.1" 2>/dev/null | head -n 5)
  echo "$shown" | grep -q "NAME" || fail "man -l does not show $program.1"
done
[ -f "$stage/share/doc/THB/README.md" ] || fail "the README was not installed"
# thbtool loads cairo when a PDF is asked for, never at its start: it links none of cairo's
# libraries, and the .deb names them instead (below).
needed=$(readelf -d "$stage/bin/thbtool" | grep NEEDED || true)
if echo "$needed" | grep -E -q "cairo|fontconfig|freetype|pixman|X11|xcb"; then
  fail "thbtool links a library of cairo's: $needed"
fi
version=$("$stage/bin/thb" --version)
[ "$version" = "thb 1.1" ] || fail "installed thb --version said '$version'"

(cd "$work" && cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" >/dev/null) ||
  fail "cpack could not make the .deb"
deb=$(ls "$work"/package/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "cpack made no .deb"
contents=$(dpkg-deb -c "$deb")
for path in ./usr/bin/thb ./usr/bin/thbinst ./usr/bin/thbtool ./usr/share/man/man1/thb.1 \
  ./usr/share/man/man1/thbinst.1 ./usr/share/man/man1/thbtool.1; do
  echo "$contents" | grep -q " $path\$" || fail "the .deb lacks $path"
done
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | grep -q "libc6" || fail "the .deb's dependencies were not filled in: '$depends'"
for package in libcairo2 fonts-dejavu-core; do
  echo "$depends" | grep -q "$package" || fail "the .deb does not depend on $package: '$depends'"
done
echo "install test: $(basename "$deb") holds the programs and pages; Depends: $depends"
