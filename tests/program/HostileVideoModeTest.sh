#!/usr/bin/env bash
# HostileVideoModeTest.sh <ruvex>: a windowed run asked for a video mode the
# device cannot hold is made in the largest mode the device holds, as the video
# options make it, with a line that says so, runs its script and shuts down in
# order, for every mode of the table; a mode without a size runs at the
# desktop's.
set -euo pipefail
ruvex=$1
source "$(dirname "$0")/CheckRun.sh"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cat >"$folder/Autoexec.lua" <<'LUA'
setwindowed()
function GameInit()
    print("GameInit")
    exit()
end
LUA
# No shader file is part of this data.
made=$'WPE = -1.00\nps_3_0\nvs_3_0\nSupport for INTZ\nSupport for FP blending\nShaderFactory: Shader krLine.KRS not found!\nXA2Audio: XAudio2 inited\nShaderFactory: Shader krSprite_Solid.KRS not found!\nShaderFactory: Shader krSprite_Alpha.KRS not found!\nShaderFactory: Shader krSprite_Alpha_Premultiplied.KRS not found!\nShaderFactory: Shader krSprite_Add.KRS not found!\nShaderFactory: Shader krSprite_Add_Alpha.KRS not found!\nGameInit\nCleaning up..\nShutting down...'
# A mode without a size of its own is the desktop's, which the device holds.
for mode in -5x-5 0x0 x; do
  status=0
  (cd "$folder" && "$ruvex" RESX=320 RESY=200 RandomSeed=7 "VideoMode=$mode" >"$folder/out.txt") || status=$?
  echo "VideoMode=$mode"
  check_run "$status" "$made" "$folder/out.txt"
done

# Far beyond memory, beyond a 32-bit byte count, and beyond the texture caps:
# held to the largest texture (4096) and to what half the headless adapter's
# 512 MB holds of a frame's targets (2048 x 2048), said once.
for case in 100000x100000:2048x2048 65536x65536:2048x2048 2147483647x2147483647:2048x2048 \
  4097x4097:2048x2048 4096x2048:2896x1448 1x100000:16x4096; do
  mode=${case%%:*} used=${case#*:}
  status=0
  (cd "$folder" && "$ruvex" RESX=320 RESY=200 RandomSeed=7 "VideoMode=$mode" >"$folder/out.txt") || status=$?
  echo "VideoMode=$mode"
  check_run "$status" "${made%%$'\n'*}"$'\n'"Video mode $mode is larger than the device can take; $used is used"$'\n'"${made#*$'\n'}" \
    "$folder/out.txt"
done
# A window size no mode can have is refused where the user sees it, before the
# window is made, and the window takes the default size.
status=0
(cd "$folder" && "$ruvex" RESX=nan RESY=-768 RandomSeed=7 >"$folder/out.txt") || status=$?
echo "RESX=nan RESY=-768"
check_run "$status" $'ResX nan is out of range (16 to 16384); it is set back to 1024\nResY -768 is out of range (16 to 16384); it is set back to 768\n'"$made" "$folder/out.txt"
echo "ruvex held every hostile video mode to what the device holds and shut down in order"
