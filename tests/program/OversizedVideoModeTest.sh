#!/usr/bin/env bash
# OversizedVideoModeTest.sh <ruvex> <demo folder>
# The demo's race in its window, asked for a video mode far beyond what the
# device can make and hold ("VideoMode=100000x100000"): the mode is bounded,
# said in one line, to the largest the device takes (the headless adapter's
# 4096-texel textures and 512 MB, half of which a frame's targets may fill:
# 2048 x 2048), and the race is drawn lit at that size. Once the level has
# loaded, the lit renderer saves a frame it drew ("Shot0001.png", written only
# by a frame that got its targets) and a few frames later the script ends the
# run: the shot must be of the bounded size and not one colour, no frame may
# be skipped for want of its targets and the device must never run out of
# memory.
set -euo pipefail
ruvex=$(realpath "$1") demo=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp -r "$demo/Autoexec.lua" "$demo/Data.bin" "$demo/KRD" "$demo/Maps" "$demo/Movies" "$demo/Vehicles" "$demo/Choppers" \
  "$folder/"
cat >>"$folder/Autoexec.lua" <<'LUA'
local prepareScript = PrepareScript
function PrepareScript()
    prepareScript()
    DemoAfterUpdates(2, function()
        gamescreenshot()
        DemoAfterUpdates(3, exit)
    end)
end
LUA

fail() {
  echo "$1" >&2
  tail -20 "$folder/out.txt" >&2
  exit 1
}

status=0
(cd "$folder" && XDG_DATA_HOME="$folder/xdg" "$ruvex" DemoLaps=1 RandomSeed=3 VideoMode=100000x100000 \
  </dev/null >"$folder/out.txt" 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "ruvex ended with status $status"
[ "$(grep -c "^Video mode 100000x100000 is larger than the device can take; 2048x2048 is used$" \
  "$folder/out.txt")" -eq 1 ] || fail "the bounded mode was not said once"
! grep -q "Deferred frame skipped" "$folder/out.txt" || fail "a frame was skipped for want of its targets"
! grep -q "out of video ram" "$folder/out.txt" || fail "the device ran out of memory"
[ -f "$folder/Shot0001.png" ] || fail "no lit frame was saved"
fault=$(python3 "$(dirname "$0")/CheckScreenshots.py" 2048 2048 "$folder/Shot0001.png") || fail "$fault"
echo "an oversized video mode was bounded to 2048x2048 and the race drawn lit at that size"
