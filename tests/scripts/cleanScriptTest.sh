#!/usr/bin/env bash
# scripts/clean in a copy of the repository holding every build folder the scripts make, a data
# folder and sources of the user's own and a build folder that is a link to a folder elsewhere:
# the build folders go, a link as a link, and nothing else is touched.
#   cleanScriptTest.sh SOURCE_DIRECTORY
set -euo pipefail
source="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "clean: $*"; exit 1; }

repository="$work/repository"
mkdir -p "$repository/scripts" "$work/elsewhere/kept"
cp "$source/scripts/clean" "$repository/scripts/clean"
made=(build build-test build-fuzz build-fuzz-coverage build-aarch64 build-web build-sanitize
      build-bench build-rel build-logs tests/web/node_modules)
for folder in "${made[@]}"; do
  mkdir -p "$repository/$folder/inside"
  echo built >"$repository/$folder/inside/file"
done
ln -s "$work/elsewhere" "$repository/build-package"
kept=(data/Game src/app/main.cpp tests/web/page.test.js build-mine/notes)
for file in "${kept[@]}"; do
  mkdir -p "$repository/$(dirname "$file")"
  echo mine >"$repository/$file"
done

said="$("$repository/scripts/clean")"
for folder in "${made[@]}" build-package; do
  [ ! -e "$repository/$folder" ] && [ ! -L "$repository/$folder" ] || fail "$folder is left"
done
for file in "${kept[@]}"; do [ -f "$repository/$file" ] || fail "$file of the user's is gone"; done
[ -d "$work/elsewhere/kept" ] || fail "the folder a link points to lost its files"
case "$said" in *"clean: build-test ("*) ;; *) fail "it does not say what it removes: $said" ;; esac
[ "$("$repository/scripts/clean")" = "clean: no build folders" ] || fail "a second run does not say there is nothing left"
echo "clean: every build folder of the scripts goes, a link as a link, and nothing else"
