#!/usr/bin/env bash
# The Debian package installed for real, as a user installs it, and removed again:
#   packageTest.sh PACKAGE.deb
# Installs it with apt-get, checks that every file of the package is in place, runs the
# installed engine headless from an empty folder and, under Xvfb, with the command line of
# its desktop entry; then removes it with --purge and checks that none of the package's files
# or folders that were not on the system before is left. Refuses to start where the package
# is installed already, since it removes it at the end.
set -euo pipefail
deb="$(realpath "$1")"
work="$(mktemp -d)"
fail() { echo "package: $*"; exit 1; }
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
name="$(dpkg-deb -f "$deb" Package)"
installed() { dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q " installed$"; }
installed && fail "$name is installed already; this test installs and removes it, so remove it first"

# Removed whatever happens below, once the install began.
ours=0
cleanup() {
  if [ "$ours" -eq 1 ] && installed; then
    DEBIAN_FRONTEND=noninteractive $sudo apt-get remove --purge -y -qq "$name" >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# The package's files and folders, and which of them the system has already (/usr/share ...).
dpkg-deb -c "$deb" | awk '{ sub(/^\./, "", $6); sub(/\/$/, "", $6); if ($6 != "") print $6 }' \
  >"$work/contents"
while read -r path; do
  if [ -e "$path" ] || [ -L "$path" ]; then echo "$path"; fi
done <"$work/contents" >"$work/there-before"

ours=1
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "apt-get install $deb failed"; }
installed || fail "apt-get install $deb did not install $name"
while read -r path; do
  [ -e "$path" ] || fail "$path of the package is not on the system after the install"
done <"$work/contents"

# A user's environment: the programs of the games section are on the path of every user.
user_path=/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games
run_as_user() {  # FOLDER COMMAND...: in an empty FOLDER with a home of its own and no display
  local folder="$1"
  shift
  mkdir -p "$folder/home"
  (cd "$folder" && env -i PATH="$user_path" HOME="$folder/home" "$@" >out.log 2>err.log) ||
    { cat "$folder/out.log" "$folder/err.log"; fail "'$*' failed in an empty folder"; }
  [ "$(ls -A "$folder/home")" = "" ] || fail "'$*' wrote into the home folder"
}
png_size() {
  python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]) if d[:8]==b"\x89PNG\r\n\x1a\n" else "no PNG")' "$1"
}

run_as_user "$work/empty" SDL_VIDEODRIVER=dummy sablewind --headless --frames 50 --dump out.png
[ "$(png_size "$work/empty/out.png")" = 640x400 ] || fail "the installed engine's dump is not a 640 x 400 PNG"
cat "$work/empty/out.log" "$work/empty/err.log" |
  grep -q "showing the demo data set in /usr/share/sablewind/demo-data" ||
  fail "the installed engine does not say that it shows the installed demo data set"

# The desktop entry's command line, its field codes (%f, %U ...) left out, in a real window.
entry=/usr/share/applications/sablewind.desktop
exec_line="$(sed -n 's/^Exec=//p' "$entry" | head -1)"
[ -n "$exec_line" ] || fail "$entry has no Exec line"
mapfile -t command < <(python3 -c 'import shlex,sys; print("\n".join(w for w in shlex.split(sys.argv[1]) if not (len(w) == 2 and w[0] == "%")))' "$exec_line")
run_as_user "$work/desktop" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "${command[@]}" --frames 50 --dump shown.png
[ "$(png_size "$work/desktop/shown.png")" = 640x400 ] ||
  fail "the desktop entry's command ($exec_line) wrote no 640 x 400 dump"

DEBIAN_FRONTEND=noninteractive $sudo apt-get remove --purge -y -qq "$name" >"$work/remove.log" 2>&1 ||
  { cat "$work/remove.log"; fail "apt-get remove --purge $name failed"; }
installed && fail "$name is still installed after apt-get remove --purge"
dpkg-query -W "$name" >/dev/null 2>&1 && [ -n "$(dpkg-query -W -f='${Conffiles}' "$name")" ] &&
  fail "$name left configuration files behind"
left=()
while read -r path; do
  if { [ -e "$path" ] || [ -L "$path" ]; } && ! grep -qxF "$path" "$work/there-before"; then
    left+=("$path")
  fi
done <"$work/contents"
[ ${#left[@]} -eq 0 ] || fail "left on the system after the removal: ${left[*]}"
echo "package: $name installs with apt-get, runs from an empty folder and from its desktop entry, and leaves nothing behind"
