#!/usr/bin/env bash
# MissionRefusedTest.sh <ruvex> <demo folder> <missionwrite>
# The demo without a window racing "DemoMission=Broken", a copy of the demo's
# mission (as missionwrite writes it) cut short in the working folder's
# Scripts: cut at its end, its start node reads and the level is built behind
# the load screen, but the mission is not read whole; cut inside its header,
# not even the start node reads, with "DemoEdit=1" asking for the editor on a
# level that was never made. Either way the run must say why, end by itself in
# order and exit non-zero, without a script error.
set -euo pipefail
ruvex=$(realpath "$1") demo=$2 missionwrite=$(realpath "$3")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$demo/Autoexec.lua" "$demo/Data.bin" "$demo/KRD" "$demo/Maps" "$demo/Movies" "$demo/Vehicles" "$demo/Choppers" \
  "$folder/"
mkdir "$folder/Scripts"
"$missionwrite" "$folder/Whole.krScript" demo >/dev/null
size=$(stat -c %s "$folder/Whole.krScript")

fail() {
  echo "$1" >&2
  tail -20 "$folder/out.txt" >&2
  exit 1
}

# refused <bytes kept> <arguments...>
refused() {
  head -c "$1" "$folder/Whole.krScript" >"$folder/Scripts/Broken.krScript"
  shift
  local status=0
  (cd "$folder" && XDG_DATA_HOME="$folder/xdg" "$ruvex" DemoWindow=0 DemoLaps=1 DemoMission=Broken "$@" \
    </dev/null >"$folder/out.txt" 2>&1) || status=$?
  [ "$status" -ne 0 ] || fail "the run ended with status 0"
  grep -q "^Reading error in Scripts\\\\Broken.krScript at offset [0-9]*$" "$folder/out.txt" ||
    fail "the reader did not name the mission"
  [ "$(grep -c "^Mission Scripts\\\\Broken.krScript could not be read; the run ends$" "$folder/out.txt")" -eq 1 ] ||
    fail "the refusal was not said once"
  [ "$(tail -2 "$folder/out.txt")" = $'Cleaning up..\nShutting down...' ] || fail "the run did not end in order"
  ! grep -q "attempt to call\|\^6" "$folder/out.txt" || fail "a script error was printed"
}

refused $((size - 16))
refused 12 DemoEdit=1
grep -q "^Demo: no level was made for the mission editor$" "$folder/out.txt" || fail "the editor was asked for"
echo "a mission cut short ends the run with its line, whether or not its level was built"
