-- The demo's start-up script. It runs from the working folder before any window
-- or device exists, before anything shows console lines, so it notes what
-- happens and "GameInit" prints the notes once the debug console is attached.
demoNotes = {}
function note(text)
    table.insert(demoNotes, text)
end

note("Autoexec.lua ran from the working folder")
-- No window: the debug console writes every console line to the terminal.
initengine(0)
note("initengine(0) chose a run without a window")
dofile("Scripts\\Demo.lua")
