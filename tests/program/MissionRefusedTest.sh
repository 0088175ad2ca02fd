#!/usr/bin/env bash
# MissionRefusedTest.sh <ruvex> <demo folder> <missionwrite>
# The demo without a window racing "DemoMission=Broken", a mission in the
# working folder's Scripts that cannot be read: a copy of the demo's mission
# (as missionwrite writes it) cut at its end (its start node reads and the
# level is built behind the load screen, but the mission is not read whole) or
# inside its header (not even the start node reads); an empty file; random
# bytes; many megabytes of noise. With "DemoEdit=1" the editor is asked for,
# on a level that was never made or on one still loading: the editor runs
# none of the game's frames without a window, so the level's load must not
# wait for it. Every way the run must say why, end by itself in order (a run
# still going after the guard fails the test) and exit with status 1, without
# a script error.
set -euo pipefail
ruvex=$(realpath "$1") demo=$2 missionwrite=$(realpath "$3")
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$demo/Autoexec.lua" "$demo/Data.bin" "$demo/KRD" "$demo/Maps" "$demo/Movies" "$demo/Vehicles" "$demo/Choppers" \
  "$folder/"
mkdir "$folder/Scripts"
"$missionwrite" "$folder/Whole.krScript" demo >/dev/null
size=$(stat -c %s "$folder/Whole.krScript")
broken=$folder/Scripts/Broken.krScript

fail() {
  echo "$1" >&2
  tail -20 "$folder/out.txt" >&2
  exit 1
}

# refused <arguments...>: the run on the mission "$broken" holds now.
refused() {
  local status=0
  (cd "$folder" && XDG_DATA_HOME="$folder/xdg" timeout 900 "$ruvex" DemoWindow=0 DemoLaps=1 DemoMission=Broken "$@" \
    </dev/null >"$folder/out.txt" 2>&1) || status=$?
  [ "$status" -ne 124 ] || fail "the run did not end by itself ($*)"
  [ "$status" -eq 1 ] || fail "the run ended with status $status ($*)"
  [ "$(grep -c "^Mission Scripts\\\\Broken.krScript could not be read; the run ends$" "$folder/out.txt")" -eq 1 ] ||
    fail "the refusal was not said once ($*)"
  [ "$(tail -2 "$folder/out.txt")" = $'Cleaning up..\nShutting down...' ] || fail "the run did not end in order ($*)"
  ! grep -q "attempt to call\|\^6" "$folder/out.txt" || fail "a script error was printed ($*)"
}

cut_to() {
  head -c "$1" "$folder/Whole.krScript" >"$broken"
}

read_in_part() {
  grep -q "^Reading error in Scripts\\\\Broken.krScript at offset [0-9]*$" "$folder/out.txt" ||
    fail "the reader did not name the mission"
}

cut_to $((size - 16))
refused
read_in_part
cut_to 12
refused DemoEdit=1
read_in_part
grep -q "^Demo: no level was made for the mission editor$" "$folder/out.txt" || fail "the editor was asked for"

# The level is made and loads behind its screen while the editor is asked for.
cut_to $((size - 16))
refused DemoEdit=1
read_in_part
: >"$broken"
refused DemoEdit=1
python3 -c 'import random, sys; sys.stdout.buffer.write(random.Random(7).randbytes(int(sys.argv[1])))' 4096 >"$broken"
refused DemoEdit=1
python3 -c 'import random, sys; sys.stdout.buffer.write(random.Random(8).randbytes(int(sys.argv[1])))' 33554432 >"$broken"
refused DemoEdit=1
echo "a mission that cannot be read ends the run with its line, whether or not its level was built or the editor asked for"
