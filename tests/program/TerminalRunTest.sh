#!/usr/bin/env bash
# TerminalRunTest.sh <console|window|service> <ruvex>
# console: a windowless run driven line by line through a pipe on standard input.
# window: the same with a window and the video device, drawing frames.
# service: "Service=test" with no input at all, stopped by SIGTERM the way the
# service manager stops it; the body runs once and shuts down in order.
set -euo pipefail
mode=$1 ruvex=$2
source "$(dirname "$0")/CheckRun.sh"

folder=$(mktemp -d)
pid=
cleanup() {
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null
  rm -rf "$folder"
}
trap cleanup EXIT
if [ "$mode" != window ]; then
  echo "initengine(0)" >"$folder/Autoexec.lua"
fi
cat >>"$folder/Autoexec.lua" <<'LUA'
setwindowed()
function GameInit()
    print("^2ready")
    StartFPSCounting()
end
LUA

# Waits until the program has printed the line (the test's time-out bounds it).
wait_for_line() {
  until grep -qxF -- "$1" "$folder/out.txt"; do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "ruvex ended before printing: $1" >&2
      cat "$folder/out.txt" >&2
      exit 1
    fi
    sleep 0.05
  done
}

# Printed once by the first frame: from then on the typed lines and the stop
# come after everything that start-up prints.
first_frame="krEngine: No MLP loaded!"

device_lines=$'ps_3_0\nvs_3_0\nSupport for INTZ\nSupport for FP blending\nShaderFactory: Shader krLine.KRS not found!\nXA2Audio: XAudio2 inited\nShaderFactory: Shader krSprite_Solid.KRS not found!\nShaderFactory: Shader krSprite_Alpha.KRS not found!\nShaderFactory: Shader krSprite_Alpha_Premultiplied.KRS not found!\nShaderFactory: Shader krSprite_Add.KRS not found!\nShaderFactory: Shader krSprite_Add_Alpha.KRS not found!\n'

case $mode in
console | window)
  mkfifo "$folder/in"
  (cd "$folder" && exec "$ruvex" <"$folder/in" >"$folder/out.txt") &
  pid=$!
  exec 3>"$folder/in"
  wait_for_line "$first_frame"
  echo "print('typed ' .. 6 * 7)" >&3
  wait_for_line "typed 42"
  devices= frames=
  if [ "$mode" = window ]; then
    # Frames are drawn until a line is typed: the first one and the one that ran it at least.
    echo "print(StopFPSCounting() >= 2)" >&3
    wait_for_line "true"
    devices=$device_lines frames=$'print(StopFPSCounting() >= 2)\ntrue\n'
  fi
  echo "exit()" >&3
  exec 3>&-
  expected=$'WPE = -1.00\n'"$devices"$'ready\nkrEngine: No MLP loaded!\nprint(\'typed \' .. 6 * 7)\ntyped 42\n'"$frames"$'exit()\nCleaning up..\nShutting down...'
  ;;
service)
  (cd "$folder" && exec "$ruvex" Service=test </dev/null >"$folder/out.txt") &
  pid=$!
  wait_for_line "$first_frame"
  kill -TERM "$pid"
  expected=$'WPE = -1.00\nready\nkrEngine: No MLP loaded!\nSERVICE_CONTROL_STOP\nCleaning up..\nShutting down...'
  ;;
*)
  echo "unknown mode $mode" >&2
  exit 2
  ;;
esac

status=0
wait "$pid" || status=$?
pid=
check_run "$status" "$expected" "$folder/out.txt"
echo "ruvex ran its $mode and shut down in order"
