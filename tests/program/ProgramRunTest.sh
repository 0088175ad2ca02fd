#!/usr/bin/env bash
# ProgramRunTest.sh <windowless|window> <ruvex> <datapack>
# Starts the program in a fresh folder holding an "Autoexec.lua" and a "Data.bin"
# packed with the built-in password, and checks what it prints and how it ends.
set -euo pipefail
mode=$1 ruvex=$2 datapack=$3
source "$(dirname "$0")/CheckRun.sh"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
mkdir -p "$folder/packed/Scripts"

case $mode in
windowless)
  cat >"$folder/Autoexec.lua" <<'LUA'
initengine(0)
dofile("Scripts\\Game.lua")
LUA
  # Only the archive holds this script; its lines carry colour codes that the
  # debug console leaves out.
  cat >"$folder/packed/Scripts/Game.lua" <<'LUA'
function GameInit()
    print("^2GameInit from the archive")
    exit()
end
LUA
  expected=$'WPE = -1.00\nGameInit from the archive\nCleaning up..\nShutting down...'
  ;;
window)
  # Full screen in the desktop's mode: the video device reports what it found
  # (the line and sprite shaders' files are not part of this data) and the audio device starts.
  cat >"$folder/Autoexec.lua" <<'LUA'
dofile("Scripts\\Game.lua")
LUA
  cat >"$folder/packed/Scripts/Game.lua" <<'LUA'
function GameInit()
    print("GameInit with a window")
    exit()
end
LUA
  expected=$'WPE = -1.00\nps_3_0\nvs_3_0\nSupport for INTZ\nSupport for FP blending\nShaderFactory: Shader krLine.KRS not found!\nXA2Audio: XAudio2 inited\nShaderFactory: Shader krSprite_Solid.KRS not found!\nShaderFactory: Shader krSprite_Alpha.KRS not found!\nShaderFactory: Shader krSprite_Alpha_Premultiplied.KRS not found!\nShaderFactory: Shader krSprite_Add.KRS not found!\nShaderFactory: Shader krSprite_Add_Alpha.KRS not found!\nGameInit with a window\nCleaning up..\nShutting down...'
  ;;
*)
  echo "unknown mode $mode" >&2
  exit 2
  ;;
esac

"$datapack" "$folder/Data.bin" "$folder/packed"
rm -rf "$folder/packed"

status=0
(cd "$folder" && "$ruvex" RESX=320 RESY=200 RandomSeed=7 >"$folder/out.txt") || status=$?
check_run "$status" "$expected" "$folder/out.txt"
echo "ruvex ran $mode and shut down in order"
