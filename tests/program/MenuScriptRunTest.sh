#!/usr/bin/env bash
# MenuScriptRunTest.sh <ruvex>: the options and the menus' script functions in
# a windowless run. A first run stores two options through loadoptions and
# configsave; a second run in the same folder finds them again, and prints what
# the menus' queries answer without a window or controllers.
set -euo pipefail
ruvex=$1

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT

run() {
  local status=0
  (cd "$folder" && "$ruvex" RandomSeed=7 >"$folder/out.txt" 2>&1) || status=$?
  if [ "$status" -ne 0 ]; then
    echo "ruvex ended with status $status" >&2
    cat "$folder/out.txt" >&2
    exit 1
  fi
}

expect_line() {
  if ! grep -qxF -- "$1" "$folder/out.txt"; then
    echo "missing line: $1" >&2
    cat "$folder/out.txt" >&2
    exit 1
  fi
}

cat >"$folder/Autoexec.lua" <<'LUA'
initengine(0)
var("Brightness", "2.5")
var("LightingQuality", "2")
function GameInit()
    loadoptions()
    configsave()
    print("stored")
    exit()
end
LUA
run
expect_line "stored"

cat >"$folder/Autoexec.lua" <<'LUA'
initengine(0)
-- What the first run saved, read back as a game's start-up script does.
dofile("Config.cfg")
function GameInit()
    loadoptions()
    print("Brightness " .. getvar("Brightness"))
    print("LightingQuality " .. getvar("LightingQuality"))
    exit()
end
LUA
run
expect_line "Brightness 2.5"
expect_line "LightingQuality 2"

# With a window on the dummy display.
cat >"$folder/Autoexec.lua" <<'LUA'
setwindowed()
function GameInit()
    getvideomodes()
    for i, mode in ipairs(videomodes) do print("videomodes " .. i .. " " .. mode) end
    print("escape " .. getkeyname("KRK_ESCAPE"))
    print("connected " .. tostring(wii_input.connected()))
    update_joysticks_data("pads")
    print("pads " .. type(pads) .. " " .. #pads)
    exit()
end
LUA
run
expect_match() {
  grep -qE -- "$1" "$folder/out.txt" || { echo "no line matches: $1" >&2; cat "$folder/out.txt" >&2; exit 1; }
}
expect_match '^videomodes 1 [0-9]+x[0-9]+$'
expect_match '^videomodes [0-9]+ 1024x768$'
expect_match '^escape .'
expect_line "connected true"
expect_line "pads table 0"
echo "the options came back and the menus' queries answered"
