-- The start-up script of the build's visibility compile of the demo level
-- (started with "DebugCode=1" on its command line): once the level has loaded
-- it places nodes above the car nets, computes them, writes "Maps\World.KRV"
-- into the working folder and ends the program.
setwindowed()
-- What the run says, kept beside the level it writes: the build's test reads
-- it for script errors.
txtconsole("VisCompile.log")

-- The demo mission's cars and rush start call the HUD script: the demo's own
-- answers the cars' events and the racers' indices; the race it keeps
-- (DemoRace.lua) is not run here, so its cars and countdown go nowhere.
dofile("Scripts\\DemoHud.lua")
function HUD_AddCar(car, player) end
HUD = {}
function HUD:StartEvent(step) end

function PrepareScript() end
function MenuKeyDown(key, pressed, down) end
function MenuInput(dt) end
function MenuUpdatePhysics(dt) end

function GameInit()
    setdebug(1)
    createspgame("Demo")
end

-- The vis commands exist once the level has loaded.
function OnUpdate(dt)
    if visCompiled or not trafficvis then return end
    visCompiled = true
    trafficvis()
    viscompile()
    vissave()
    exit()
end
