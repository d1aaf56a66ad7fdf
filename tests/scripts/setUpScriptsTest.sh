#!/usr/bin/env bash
# The README's set-up scripts, run where their own steps are stand-ins.
# scripts/setup with package tools that find nothing installed: playing asks only for what
# building and running need, --test also for the test tools, a stage of scripts/test for its own.
# scripts/play in a copy of the repository whose set-up and build steps are stand-ins (the
# build writes a line of output and a program that reports where it runs and with what), run
# from another folder: the engine runs in the caller's folder on the demo data set unless
# --data is given, and the build's output shows only when the build fails or with -v.
#   setUpScriptsTest.sh SOURCE_DIRECTORY
set -euo pipefail
source="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "set-up scripts: $*"; exit 1; }

tools="$work/tools"
mkdir -p "$tools"
printf '#!/bin/sh\nexit 1\n' >"$tools/dpkg-query"
printf '#!/bin/sh\n[ "$1" = install ] && shift 3 && echo "$*" >>"%s/installed"\nexit 0\n' "$work" >"$tools/apt-get"
printf '#!/bin/sh\necho 0\n' >"$tools/id"
chmod +x "$tools"/*
PATH="$tools:$PATH" "$source/scripts/setup" >/dev/null
PATH="$tools:$PATH" "$source/scripts/setup" --test >/dev/null
play_packages="$(sed -n 1p "$work/installed")"
test_packages="$(sed -n 2p "$work/installed")"
for package in libsdl1.2-compat-dev libpng-dev cmake g++; do
  case " $play_packages " in *" $package "*) ;; *) fail "scripts/setup does not install $package" ;; esac
done
for package in libgtest-dev libbenchmark-dev valgrind clang xvfb xdotool; do
  case " $play_packages " in *" $package "*) fail "scripts/setup installs $package, a test tool" ;; esac
  case " $test_packages " in *" $package "*) ;; *) fail "scripts/setup --test does not install $package" ;; esac
done

# Each stage of scripts/test asks for what it needs and nothing of the other stages' tools; it
# names them before it installs, and only the arm stage adds a dpkg architecture.
printf '#!/bin/sh\n[ "$1" = --add-architecture ] && echo "$2" >>"%s/architectures"\nexit 0\n' "$work" >"$tools/dpkg"
chmod +x "$tools/dpkg"
while IFS='|' read -r stage wanted unwanted; do
  rm -f "$work/installed" "$work/architectures"
  said="$(PATH="$tools:$PATH" "$source/scripts/setup" "$stage")"
  asked="$(cat "$work/installed")"
  case "$said" in *"installing"*"$(echo "$asked" | cut -d' ' -f1)"*) ;;
    *) fail "scripts/setup $stage does not name what it installs: $said" ;; esac
  for package in $wanted; do
    case " $asked " in *" $package "*) ;; *) fail "scripts/setup $stage does not install $package" ;; esac
  done
  for package in $unwanted; do
    case " $asked " in *" $package "*) fail "scripts/setup $stage installs $package, another stage's" ;; esac
  done
  architectures="$(cat "$work/architectures" 2>/dev/null || true)"
  if [ "$stage" = arm ]; then
    [ "$architectures" = arm64 ] || fail "scripts/setup arm does not add arm64 as an architecture"
  else
    [ -z "$architectures" ] || fail "scripts/setup $stage adds the architecture $architectures"
  fi
done <<'STAGES'
suite|libgtest-dev libgmock-dev cmake|clang valgrind emscripten chromium qemu-user xvfb lintian
fuzz|clang libclang-rt-14-dev|valgrind emscripten chromium libgtest-dev qemu-user
valgrind|valgrind|clang emscripten chromium qemu-user g++-aarch64-linux-gnu
arm|g++-aarch64-linux-gnu qemu-user libhwy-dev:arm64 libgtest-dev:arm64|valgrind clang emscripten chromium
web|emscripten chromium|valgrind clang qemu-user libgtest-dev
sanitize|libgtest-dev|valgrind emscripten chromium qemu-user
package|dpkg-dev lintian appstream|valgrind clang emscripten chromium qemu-user
window|xvfb xdotool x11-apps libgtest-dev|valgrind clang emscripten chromium qemu-user
STAGES

repository="$work/repository"
mkdir -p "$repository/scripts" "$work/caller"
cp "$source/scripts/play" "$repository/scripts/play"
printf '#!/bin/sh\nexit 0\n' >"$repository/scripts/setup"
cat >"$repository/scripts/build" <<'BUILD'
#!/bin/sh
echo "compiling everything (build output)"
[ -n "${BUILD_FAILS:-}" ] && { echo "error: the build broke"; exit 1; }
mkdir -p "$1"
printf '#!/bin/sh\necho "ran in $(pwd) with: $*"\n' >"$1/sablewind"
chmod +x "$1/sablewind"
BUILD
chmod +x "$repository/scripts/setup" "$repository/scripts/build"

cd "$work/caller"
out="$("$repository/scripts/play" --dump shot.png 3 2>&1)"
[ "$out" = "ran in $work/caller with: --data $repository/build/demo-data --dump shot.png 3" ] ||
  fail "expected the engine in the caller's folder on the demo data, got: $out"
out="$("$repository/scripts/play" --data mine 2>&1)"
[ "$out" = "ran in $work/caller with: --data mine" ] || fail "--data mine: $out"
out="$("$repository/scripts/play" --data=mine 2>&1)"
[ "$out" = "ran in $work/caller with: --data=mine" ] || fail "--data=mine: $out"

out="$("$repository/scripts/play" -v 2 2>&1)"
case "$out" in
  *"compiling everything"*"ran in $work/caller with: --data $repository/build/demo-data 2") ;;
  *) fail "-v does not show the build's output: $out" ;;
esac

status=0
out="$(BUILD_FAILS=1 "$repository/scripts/play" 2>&1)" || status=$?
[ "$status" -eq 1 ] || fail "a failed build exits with $status"
case "$out" in
  *"compiling everything"*"error: the build broke"*) ;;
  *) fail "a failed build does not show its output: $out" ;;
esac
case "$out" in *"ran in"*) fail "the engine ran after a failed build" ;; esac
echo "setup installs only what playing needs, --test the test tools; play runs in the caller's folder, quiet unless the build fails or -v"
