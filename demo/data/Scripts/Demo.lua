-- Packed into Data.bin at build time; Autoexec.lua runs it.
note("Scripts\\Demo.lua was read from Data.bin")

function LuaMain()
    note("LuaMain ran, before the engine started")
end

function GameInit()
    for _, text in ipairs(demoNotes) do
        print("Demo: " .. text)
    end
    print("Demo: GameInit ran; exit() ends the run after this frame")
    exit()
end
