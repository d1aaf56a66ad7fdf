#!/usr/bin/env bash
# Under a real X server, --scale 3 opens a 1920 x 1200 window while the back buffer (what
# --dump writes) stays 640 x 400.  Usage: scaledWindowTest.sh ENGINE DATA_DIR
set -euo pipefail
engine="$1"
data="$2"
work="$(mktemp -d)"
xvfb_pid=""
engine_pid=""
cleanup() {
  [ -n "$engine_pid" ] && kill "$engine_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

for number in $(seq 91 140); do
  [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ] || { display=":$number"; break; }
done
Xvfb "$display" -screen 0 2560x1600x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

DISPLAY="$display" XDG_CONFIG_HOME="$work" "$engine" --data "$data" --scale 3 --frames 300 \
  --dump "$work/out.png" >"$work/log" 2>&1 &
engine_pid=$!
geometry=""
for _ in $(seq 100); do
  geometry="$(xwininfo -display "$display" -root -tree 2>/dev/null |
              grep -o '"Sablewind[^"]*".* [0-9]*x[0-9]*+' | grep -o '[0-9]*x[0-9]*+' | head -1 || true)"
  [ -n "$geometry" ] && break
  sleep 0.1
done
status=0
wait "$engine_pid" || status=$?
engine_pid=""
[ "$status" -eq 0 ] || { echo "the engine exited with $status"; cat "$work/log"; exit 1; }
echo "window: ${geometry%+}"
[ "${geometry%+}" = "1920x1200" ] || { echo "expected a 1920x1200 window"; cat "$work/log"; exit 1; }
size="$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print("%dx%d" % struct.unpack(">II", d[16:24]))' "$work/out.png")"
echo "back buffer: $size"
[ "$size" = "640x400" ]
