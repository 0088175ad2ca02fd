-- DemoScriptsTest.lua <demo scripts folder>
-- The demo's start-up and race scripts under a stand-in of the program's
-- script commands: the drawing settings the start-up gives only where the
-- command line set none (the shadow cascades' size included), and the race
-- points that fall due in a world step but run once, in the frame's update
-- after it, outside the step; the mission raced and the racers' names; the
-- frames' report leaves no debug view on; the finish's lit shot waits until
-- no motion blur spans the camera's cut.
local folder = arg[1]
local vars = {}
function getvar(name)
    return vars[name] or ""
end
function var(name, value)
    vars[name] = value
end
function note() end
demoRole = ""
demoDrawn = true
local load = dofile
function dofile(name)
    return load(folder .. "/" .. name:gsub("^Scripts\\", ""):gsub("\\", "/"))
end
load(folder .. "/Demo.lua")

local function expect(what, actual, wanted)
    if actual ~= wanted then
        error(string.format("%s: %s, not %s", what, tostring(actual), tostring(wanted)), 2)
    end
end

-- The command line's settings stay; the others take the demo's.
vars = {ShadowSize = "1024", FoliageRange = "80", LODBias = "-1.5"}
DemoRaceVariables()
expect("ShadowSize set on the command line", vars.ShadowSize, "1024")
expect("FoliageRange set on the command line", vars.FoliageRange, "80")
expect("LODBias set on the command line", vars.LODBias, "-1.5")
expect("PostFX", vars.PostFX, "1")
vars = {}
DemoRaceVariables()
expect("ShadowSize unset", vars.ShadowSize, "256")
-- Unset, textures far off are sampled at the mip level their distance asks for.
expect("LODBias unset", vars.LODBias, "0")

-- A point falls due in the step that reaches it and runs in the next update, once.
local ran = {}
DemoAtRaceTime(1, function() table.insert(ran, demoRaceTime) end)
demoRaceTime = 0
for _ = 1, 3 do
    MenuUpdatePhysics(0.25)
end
OnUpdate(0.25)
expect("runs before its time", #ran, 0)
MenuUpdatePhysics(0.25)
expect("runs inside the world step", #ran, 0)
OnUpdate(0.25)
expect("runs in the update after its step", #ran, 1)
expect("at its race time", ran[1], 1)
MenuUpdatePhysics(0.25)
OnUpdate(0.25)
expect("runs once", #ran, 1)

-- The frames' report leaves the collision faces view as it found it: off,
-- so the later shots show the ground.
local facesView = false
function StopFPSCounting() return 0 end
function printmlpstack() end
function showcollisionfaces() facesView = not facesView end
function paintnodes() end
function DemoCars() end
function DemoTexDump() end
DemoFrames()
expect("the collision faces view after the frames' report", facesView, false)

-- The extra shot: the frame shown last, then the driver thrown, then the frames' report.
local calls = {}
function screenshot() table.insert(calls, "screenshot") end
function SpawnDriver() table.insert(calls, "SpawnDriver") end
function DemoFrames() table.insert(calls, "DemoFrames") end
DemoExtraShot()
expect("the extra shot's order", table.concat(calls, " "), "screenshot SpawnDriver DemoFrames")
expect("the extra shot's race time", demoExtraShotAt, 4)

-- The options' start values: only where nothing set them, and every default key a
-- key name of the keyboard's table.
dofile("Scripts\\DemoOptions.lua")
vars = {FXVolume = "0.25", Keyboard_ForwardKey_0 = "KRK_NUMPAD8"}
DemoOptionDefaults()
expect("FXVolume from Config.cfg", vars.FXVolume, "0.25")
expect("a key from Config.cfg", vars.Keyboard_ForwardKey_0, "KRK_NUMPAD8")
expect("MusicVolume unset", vars.MusicVolume, "0.8")
expect("InputDevice0 unset", vars.InputDevice0, "Keyboard")
expect("a key unset", vars.Keyboard_ReverseKey_0, "KRK_DOWN")
for base, key in pairs(demoKeyboardKeys) do
    expect("key slot of " .. base, base:match("_[0-3]$") ~= nil, true)
    expect("key name of " .. base, key:match("^KRK_[A-Z0-9]+$") ~= nil, true)
end

-- The mission raced: "Demo" unless the command line names a plain one; a name
-- that could step outside "Scripts" races "Demo".
for _, case in ipairs({{nil, "Demo"}, {"DemoEdited", "DemoEdited"}, {"..\\x", "Demo"}, {"/tmp/x", "Demo"},
                       {"Demo Edited", "Demo"}}) do
    vars = {DemoMission = case[1]}
    expect("DemoMission " .. tostring(case[1]), DemoMissionName(), case[2])
end

-- The field: "Player n" and "AI n" as they were; a racer the mission renamed
-- is the AI driver of its number and keeps the mission's name in the standings.
local players = {}
for _, name in ipairs({"Player 1", "AI 1", "AI 7", "Edited 7", "Nobody", "Edited 0"}) do
    table.insert(players, HUD_GetPlayerIndex(name))
end
expect("the players' records", table.concat(players, " "), "0 1 7 7 -1 -1")
demoRacers = {}
for _ = 1, 7 do
    HUD_AddCar({GetName = function() return "AI" end}, false)
end
expect("the renamed racer's label", demoRacers[7].label, "Edited 7")
expect("the others' labels", demoRacers[6].label, "AI 6")

-- The finish: the end's camera cuts in the update that ends the race; the lit
-- shot is asked for in the third update (that one counted), so that neither
-- its frame's motion blur nor the frame's before it spans the cut, and the
-- end menu's shot and the exit come three updates after it.
calls = {}
demoRacers = {}
function gamescreenshot() table.insert(calls, "gamescreenshot") end
function triggertarget(name) table.insert(calls, "triggertarget " .. name) end
function exit() table.insert(calls, "exit") end
function scriptload() end
function createmenu() end
function menuenabled() end
function getmenuitem() end
function translate(key) return key end
DemoRaceOver()
for _ = 1, 6 do
    OnUpdate(1 / 60)
    table.insert(calls, "update")
end
expect("the finish's shots", table.concat(calls, " "),
       "triggertarget RaceEnd update update gamescreenshot update update update screenshot exit update")

print("the demo's scripts keep the command line's settings and run their race points once, after the step")
