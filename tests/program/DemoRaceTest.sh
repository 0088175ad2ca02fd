#!/usr/bin/env bash
# DemoRaceTest.sh race <ruvex> <demo folder> <run folder>
# DemoRaceTest.sh same <run folder> <other run folder>
# DemoRaceTest.sh again <ruvex> <run folder>
# race: the demo as the run command starts it, copied into a fresh run folder
# and run there; ctest runs two of these at once (two cases of one fixture), so
# that each runs on a machine the other keeps busy: its race runs to the end by
# itself, one lap ("DemoLaps=1") on a small window to keep the run short, its
# random numbers seeded, the world stepped four fixed steps a drawn frame
# ("FixedFPS" 15 in the test's copy of Autoexec.lua: the same race in a quarter
# of the frames, drawing being nearly all of the run's time). The program must
# end with status 0 after eight cars have finished, the standings and the
# shutdown lines printed, no error line ("^6", a failed script) and no gate
# left without the AI's net, no mission file read only in part, the helicopter
# beside the start made from its folder, every effect container found, no
# shader program the graphics backend could not translate, no texture missing
# but the one the demo asks for on purpose, and leave the race's replay below
# "Replays" in the write folder (the working folder here) beside the five lit
# screenshots the HUD script takes, each a PNG of the render size (the
# window's, 160 x 100) that is not one colour and shows the sky's blue at its
# top (the collision faces view the script switches on and off again once lay
# green over it for the rest of the race). The driver the script throws
# from the camera once the shot over the start has ended must land (the HUD
# script's line). The main menu's buttons and the options screen's, clicked by
# the script's steps, must open, save and close the options, the choice list
# step, and Config.cfg hold the shadows, preset and language chosen; the race
# ends in French.
# same: both runs wrote the same pictures, byte for byte.
# again: a second, short run in a copy of a run's write folder starts in French.
set -euo pipefail
mode=$1
shift
fail() {
  echo "$1" >&2
  [ ! -f "${log:-}" ] || tail -40 "$log" >&2
  exit 1
}

case "$mode" in
race)
  ruvex=$(realpath "$1") demo=$2 folder=$3
  rm -rf "$folder"
  mkdir -p "$folder"
  cp -r "$demo/Autoexec.lua" "$demo/Data.bin" "$demo/KRD" "$demo/Maps" "$demo/Movies" "$demo/Vehicles" \
    "$demo/Choppers" "$folder/"
  cat >>"$folder/Autoexec.lua" <<'EOF'
local demoRaceVariables = DemoRaceVariables
function DemoRaceVariables()
    demoRaceVariables()
    var("FixedFPS", "15")
end
EOF
  log=$folder/out.txt
  status=0
  (cd "$folder" && "$ruvex" DemoLaps=1 RandomSeed=3 RESX=160 RESY=100 </dev/null >"$log" 2>&1) || status=$?
  [ "$status" -eq 0 ] || fail "ruvex ended with status $status"
  finishers=$(grep -c "finished the race in place" "$folder/out.txt" || true)
  [ "$finishers" -eq 8 ] || fail "$finishers cars finished, not 8"
  # The options screen switched the language: the heading is the French file's.
  grep -q "^Demo: Course termin.e$" "$folder/out.txt" || fail "no French heading from the language file"
  for line in "the main menu was shown over the race" "options opened" "shadows stepped back" "choice DemoChoice3" \
    "the options screen shows ShadowQuality 1, VideoPreset -1 and Language French" "options saved" \
    "options closed" "the race goes on"; do
    grep -q "^Demo: $line$" "$folder/out.txt" || fail "no line 'Demo: $line'"
  done
  for setting in 'var("ShadowQuality", "1")' 'var("VideoPreset", "-1")' 'var("Language", "French")'; do
    grep -qF "$setting" "$folder/Config.cfg" || fail "Config.cfg lacks $setting"
  done
  grep -q "^Demo: the standings of 8 racers$" "$folder/out.txt" || fail "no standings"
  grep -q "^Demo: 8\. .*, 1 laps in .* health$" "$folder/out.txt" || fail "the last place is missing"
  # The HUD's menus go with the game, so their lines may stand between the two.
  [ "$(sed -n '/^Cleaning up\.\.$/,$p' "$folder/out.txt" | grep -v '^Deleting Menu\\')" = $'Cleaning up..\nShutting down...' ] ||
      fail "the run did not end in order"
  ! grep -q '\^6' "$folder/out.txt" || fail "an error line was printed"
  ! grep -q "AI will fail here" "$folder/out.txt" || fail "a gate has no node of the AI's net"
  ! grep -q "Cannot find Choppers" "$folder/out.txt" || fail "the helicopter's folder was not found"
  ! grep -q "Reading error" "$folder/out.txt" || fail "a mission file did not read whole"
  ! grep -q "Container .* not found" "$folder/out.txt" || fail "an effect's container is missing: no global effect?"
  ! grep -q "Graphics: cannot translate\|do not link" "$folder/out.txt" || fail "a shader program was not translated"
  ! grep "not found" "$folder/out.txt" | grep -v "Gone.KRT" | grep -q . || fail "a texture or effect was not found"
  grep -q "^Demo: a driver thrown out of .* landed after" "$folder/out.txt" || fail "the thrown driver never landed"
  ls "$folder"/Replays/* >/dev/null 2>&1 || fail "no replay was left below Replays"
  for n in 1 2 3 4 5; do [ -f "$folder/Shot000$n.png" ] || fail "no Shot000$n.png"; done
  fault=$(python3 "$(dirname "$0")/CheckScreenshots.py" --sky 160 100 "$folder"/Shot000[12345].png) || fail "$fault"
  echo "the demo race ran to its end: 8 finishers, a thrown driver landed, a replay, five screenshots"
  ;;
same)
  folder=$1 other=$2
  # The script's own screenshot of the frame shown at its race point, and the end menu's.
  shots=$(cd "$folder" && ls Shot*.png Shot*.TGA)
  [ "$(cd "$other" && ls Shot*.png Shot*.TGA)" = "$shots" ] || fail "the two runs took other screenshots"
  for shot in $shots; do
    cmp -s "$folder/$shot" "$other/$shot" || fail "$shot differs between two runs of the same seed"
  done
  echo "two runs of the same seed wrote the same screenshots:" $shots
  ;;
again)
  ruvex=$(realpath "$1") written=$2
  folder=$(mktemp -d)
  trap 'rm -rf "$folder"' EXIT
  cp -r "$written/." "$folder/"
  log=$folder/again.txt
  # The saved options again: a run without a window that loads them, prints the
  # language and the heading, and ends.
  cat >>"$folder/Autoexec.lua" <<'EOF'
function GameInit()
    printvar("Language")
    DemoLoadOptions()
    print("Demo: " .. translate("RaceOver"))
    exit()
end
EOF
  again=0
  (cd "$folder" && "$ruvex" DemoLaps=1 DemoWindow=0 </dev/null >"$log" 2>&1) || again=$?
  [ "$again" -eq 0 ] || fail "the second run ended with status $again"
  grep -qx 'French' "$log" || fail "the second run did not start in French"
  grep -q "^Demo: Course termin.e$" "$log" || fail "the second run did not load the French file"
  echo "a second run in the same write folder started in French"
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
