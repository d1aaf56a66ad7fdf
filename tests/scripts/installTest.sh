#!/usr/bin/env bash
# Installs the build into a fresh prefix and runs the installed program as a user would: from an
# empty folder, with no data of a game and no settings, where it shows the installed demo data
# set; then moved to another prefix, where it still finds it. Checks what the desktop needs
# (the entry and the icon at every size) and that a plain configure needs no GoogleTest.
#   installTest.sh BUILD_DIRECTORY SOURCE_DIRECTORY
set -euo pipefail
build="$1"
source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "install: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "cmake --install failed"; }
prefix="$work/prefix"
for file in bin/sablewind bin/sablewind-tool share/sablewind/demo-data/Game \
            share/applications/sablewind.desktop share/man/man6/sablewind.6; do
  [ -e "$prefix/$file" ] || fail "$file is not installed"
done

# The icon at every size of the theme, each a PNG of that size.
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/sablewind.png"
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  shown="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "no PNG")' "$icon")"
  [ "$shown" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $shown"
done
entry="$prefix/share/applications/sablewind.desktop"
grep -qx 'Exec=sablewind' "$entry" || fail "the desktop entry does not start sablewind"
grep -qx 'Icon=sablewind' "$entry" || fail "the desktop entry names no icon"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
fi

# The program as the desktop entry starts it: found on PATH, in a folder with nothing in it.
run_installed() {
  local bin="$1" folder="$2"
  mkdir -p "$folder/home"
  (cd "$folder" && env -i PATH="$bin:/usr/bin:/bin" HOME="$folder/home" \
     ${LSAN_OPTIONS:+LSAN_OPTIONS="$LSAN_OPTIONS"} ${ASAN_OPTIONS:+ASAN_OPTIONS="$ASAN_OPTIONS"} \
     sablewind --headless --frames 700 --dump shot.png >out.log 2>err.log) ||
    { cat "$folder/err.log"; fail "the installed program failed in an empty folder"; }
  local demo
  demo="$(cd "$bin/../share/sablewind/demo-data" && pwd)"
  grep -q "showing the demo data set in $demo" "$folder/err.log" ||
    { cat "$folder/err.log"; fail "the program does not say that it shows the demo in $demo"; }
  shown="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$folder/shot.png")"
  [ "$shown" = "640x400" ] || fail "the dump is $shown"
  [ "$(ls -A "$folder/home")" = "" ] || fail "the run wrote into the home folder"
}
run_installed "$prefix/bin" "$work/empty"
mv "$prefix" "$work/moved"
run_installed "$work/moved/bin" "$work/empty2"

# Building and installing need no GoogleTest: a plain configure that cannot find it works.
cmake -S "$source" -B "$work/configure" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DSABLEWIND_BENCH=OFF >"$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; fail "a configure without GoogleTest failed"; }
grep -q "GoogleTest not found: the test suite is left out" "$work/configure.log" ||
  fail "the configure does not say that the suite is left out"
echo "install: the installed program runs from an empty folder on the demo data set"
