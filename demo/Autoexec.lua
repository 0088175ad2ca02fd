-- The demo's start-up script. It runs from the working folder before any window
-- or device exists and before the terminal console shows console lines, so it
-- notes what happens and "GameInit" prints the notes.
demoNotes = {}
function note(text)
    table.insert(demoNotes, text)
end

note("Autoexec.lua ran from the working folder")
-- "MPRole=server" or "MPRole=client" on the command line runs the multiplayer
-- race (Scripts\DemoMP.lua), windowless unless "MPWindow=1": three instances
-- share one machine, and a player watching a client asks for its window.
demoRole = getvar("MPRole")
-- "DemoWindow=0" runs the single-player race without a window.
demoDrawn = (demoRole == "" and getvar("DemoWindow") ~= "0") or getvar("MPWindow") == "1"
if demoDrawn then
    -- A window (on SDL's dummy driver without a display) with the video device.
    setwindowed()
    note("setwindowed() asked for a window")
else
    initengine(0)
end
-- The language: setlanguage acts only in debug mode, so the demo unlocks it for
-- the call; "Misc\\English.KRL" was written by krlwrite into Data.bin.
setdebug(473920618)
setlanguage("English")
setdebug(0)
note("setlanguage('English') read Misc\\English.KRL")
-- The options an earlier run saved (the options screen's "Save") in the write
-- folder, as a game's start-up script reads them, over the language set above;
-- none on a first start.
dofiles("Config.cfg")
-- The volumes, the language, the device and its keys the options start from.
dofile("Scripts\\DemoOptions.lua")
DemoOptionDefaults()
dofile("Scripts\\Demo.lua")
