-- Packed into Data.bin at build time; Autoexec.lua runs it.
note("Scripts\\Demo.lua was read from Data.bin")
dofile("Scripts\\DemoHud.lua")
dofile("Scripts\\DemoRace.lua")
dofile("Scripts\\DemoMP.lua")
dofile("Scripts\\DemoLobby.lua")
dofile("Scripts\\DemoOptionsScreen.lua")
dofile("Scripts\\DemoEdit.lua")

function LuaMain()
    note("LuaMain ran, before the engine started")
end

-- The demo mission's rush start runs "FinishStart()" through its add-variable
-- node when its countdown ends: the course's finish line registers it when
-- the mission loads.

-- Once the mission has loaded: a garage on its target "Garage" shows the demo
-- car with its last skin, leaving the camera alone.
function PrepareScript()
    demoGarage = Garage("Garage")
    demoGarage:LoadCar("SkarDemo", -1)
    print("Demo: a garage shows SkarDemo at the target Garage")
end

-- What the loaded level asks of its mission script every frame.
function MenuKeyDown(key, pressed, down) end
function MenuInput(dt) end
-- The input device calls this for every key or button that goes down; the
-- demo binds none to a script action.
function KeyInput(code) end
function OnUpdate(dt)
    DemoRunDuePoints()
end

-- The settings of the demo's races, set before the game is made.
function DemoRaceVariables()
    var("TESTBUILD", "1")
    -- A race: the rush start gives every car a smart race driver, the
    -- player's too, and the world makes one fixed step a frame, as fast as
    -- frames are made.
    var("ForcedGameType", "1")
    var("Automation", "1")
    var("FixedFPS", "60")
    -- The cars' turrets turn with each car's aim.
    var("TurretsEnabled", "1")
    -- The level gets its HUD map: the gates and the cars are its markers.
    var("HUDMapEnabled", "1")
    -- No camera position readout over the HUD and the menus.
    var("VISUALDEBUG", "0")
    -- A thrown-out driver leaves the race at its speed.
    var("NoSlowdown", "1")
    -- The drivers' character is written in metres and stands in its bind
    -- pose: at 10 units a metre (the world has 20) its head is where a seated
    -- driver's would be.
    var("CharacterScale", "10")
    -- The shadow cascades of lights that ask for them (the mission's sun)
    -- are small, so that a software rasteriser keeps up with the race, unless
    -- the command line sets their size.
    if getvar("ShadowSize") == "" then
        var("ShadowSize", "256")
    end
    if not demoDrawn then
        return
    end
    -- The race drawn lit: the sun's shadow cascades, bloom and overlay,
    -- motion blur, the frame the size of the window, the grass out to where
    -- the chase camera, high above its car, looks down on the road, and the
    -- textures sampled at the mip level their distance asks for (the engine's
    -- own bias of -1.5 picks levels finer than the screen can show, and the
    -- demo's checkered ground shimmers in rings far off); the command line may
    -- set any of them otherwise.
    for _, setting in ipairs({{"DynamicShadows", "1"}, {"PostFX", "1"}, {"MotionBlur", "1"}, {"ResX", "1024"},
                              {"ResY", "768"}, {"VideoMode", "window"}, {"FoliageRange", "250"},
                              {"LODBias", "0"}}) do
        if getvar(setting[1]) == "" then
            var(setting[1], setting[2])
        end
    end
end

-- Debug mode while a game layer is made (make called with the rest), so that
-- it registers the commands the run command types (SpawnDriver) and the HUD
-- script's gamescreenshot.
function DemoMakeGame(make, ...)
    setdebug(473920618)
    make(...)
    setdebug(0)
end

-- The options as Config.cfg left them, over the start values: in debug mode,
-- so that the "Language" listener loads the language saved (outside it the
-- platform's language is loaded). The video preset and shadows the options
-- screen shows start as the demo draws the race.
function DemoLoadOptions()
    for _, setting in ipairs({{"VideoPreset", "2"}, {"ShadowQuality", "2"}}) do
        if getvar(setting[1]) == "" then
            var(setting[1], setting[2])
        end
    end
    setdebug(473920618)
    loadoptions()
    setdebug(0)
    print("Demo: loadoptions() found Language " .. getvar("Language") .. ", ShadowQuality " ..
              getvar("ShadowQuality") .. " and VideoPreset " .. getvar("VideoPreset"))
end

-- The demo's visual scripts, compiled by the program itself from their
-- sources in Data.bin into the write folder, for the single-player race and
-- the multiplayer one alike: the start's timer, which the countdown's end
-- loads, and the finish's camera, which the single-player race's end loads.
function DemoCompileVisualScripts()
    scriptinit()
    scriptcompile("Scripts\\DemoStart")
    scriptcompile("Scripts\\FinishCam")
    print("Demo: scriptcompile() compiled Scripts\\DemoStart and Scripts\\FinishCam")
end

function GameInit()
    for _, text in ipairs(demoNotes) do
        print("Demo: " .. text)
    end
    if demoRole ~= "" then
        return DemoMPGameInit()
    end
    -- The textures packed with the demo, and one that is not there.
    for _, name in ipairs({"Stone.KRT", "Sky.KRT", "Fire.KRT", "Badge.png", "Gone.KRT"}) do
        print("Demo: texture " .. name .. " is " .. tostring(texture(name)))
    end
    -- The flip-book plays while frames are drawn, until DemoFrames dumps it.
    demoFire = texture("Fire.KRT")
    -- The fonts: the first run draws the default font's page and stores it
    -- below the write folder, later runs read it from there.
    initfonts()
    print("Demo: initfonts() read Fonts\\Fonts.krFont")
    -- Played to its end (or Enter or Escape) before the script goes on.
    PlayMovie("Movies\\Intro.mkv")
    print("Demo: PlayMovie() played Movies\\Intro.mkv")
    -- A single-player game on an empty mission, and how it answers the
    -- session questions. Its level loads behind the load screen, also in a
    -- run without a window.
    -- The racing HUD's menu functions, and the display modes an options
    -- screen would list (kept in the global "videomodes").
    loadracinghudfunctions()
    getvideomodes()
    print("Demo: getvideomodes() found " .. #videomodes .. " display modes")
    DemoRaceVariables()
    DemoCompileVisualScripts()
    if demoOptionsShown then
        return DemoOptionsScreen()
    end
    DemoLoadOptions()
    DemoAtRaceTime(demoExtraShotAt, DemoExtraShot)
    DemoMakeGame(createspgame, DemoMissionName())
    DemoEditMission()
    printmlpstack()
    for _, name in ipairs({"SPGame", "MPGame", "MPServer", "MPClient", "SPOrServer", "SteamMP"}) do
        print("Demo: " .. name .. "() is " .. tostring(_G[name]()))
    end
    print("Demo: GameInit ran; frames are drawn until the race is over")
    StartFPSCounting()
end

-- What peers of a multiplayer race may ask each other with Steam_Send: a
-- peer's text is never run, only a call of one of these with plain values.
-- Lobby text that names files is taken only from the installed lists.
demoTracks = {Demo = true, DemoMP = true}
demoCars = {SkarDemo = true}
-- A peer's lines are outside input: this many reach the console, then one
-- line says that the rest are dropped.
local demoSayLimit = 64
local demoSaid = 0
SteamEvents = {
    -- The host's track and car for the race.
    ChooseRace = function(track, car)
        if not demoTracks[tostring(track)] or not demoCars[tostring(car)] then
            print("Demo: ignored a race choice that is not installed")
            return
        end
        demoRace = {Track = track, Car = car}
        print("Demo: the host chose " .. track .. " with " .. car)
    end,
    -- A short line from a peer for every console.
    Say = function(text)
        if type(text) ~= "string" then
            return
        end
        demoSaid = demoSaid + 1
        if demoSaid <= demoSayLimit then
            print("Demo: " .. string.sub(text, 1, 80))
        elseif demoSaid == demoSayLimit + 1 then
            print("Demo: further lines from peers are dropped")
        end
    end,
}

-- Once the scripted camera's shot over the start has ended (3 s after the
-- drivers' start), at the same point of every run: a screenshot of the frame
-- shown last ("Shot*.TGA"), a driver thrown from the camera (the HUD
-- script says so), then what DemoFrames prints and writes.
demoExtraShotAt = 4
function DemoExtraShot()
    screenshot()
    SpawnDriver()
    DemoFrames()
end

function DemoFrames()
    print("Demo: " .. StopFPSCounting() .. " frames drawn")
    -- The load screen has given way to the game layer.
    printmlpstack()
    -- The loaded level registered the collision view's commands: the faces
    -- view goes on and off again, each time printing the collision
    -- statistics. Left on, it would lay its faces (coloured by their normals,
    -- the ground's green, yellow where lit) over the ground of every later shot.
    showcollisionfaces()
    showcollisionfaces()
    -- Its car nets registered theirs: the AI's net, a square loop, is painted
    -- as a top view into "TrackImage.TGA" in the write folder.
    paintnodes()
    print("Demo: paintnodes() wrote TrackImage.TGA")
    DemoCars()
    DemoTexDump()
end

-- After frames of the flip-book playing: paused on a frame, then the resource
-- stats printed and every texture written below "TexDump" in the write folder.
function DemoTexDump()
    demoFire:pause()
    demoFire:setframe(1)
    print("Demo: Fire.KRT paused on frame 1")
    texdump(3)
end
