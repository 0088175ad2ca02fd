-- The demo's race as its HUD script keeps it: the cars the rush start hands
-- over, their laps and what the finish line reports on every step. The race
-- clock runs from the drivers' start (the countdown's 0), summed from the
-- world's steps. A car has finished at its lap number "DemoLaps" (3 unless the
-- command line sets it, as the program's test does); once every car has, the
-- standings are printed, the mission's end target ends the race and the
-- program exits: the finish line runs "DemoRaceOver()" once its whole field has
-- finished, at once when no car could be built.
demoLaps = tonumber(getvar("DemoLaps")) or 3
demoRacers = {}
demoFinishers = 0

local function Racer(car)
    for _, racer in ipairs(demoRacers) do
        if racer.car == car then
            return racer
        end
    end
end

-- In the order of the rush start's cars, the grid's; each labelled as the
-- mission names its racer ("Player 1", "AI 1" to "AI 7").
local demoNameCounts = {}
function HUD_AddCar(car, player)
    local name = car:GetName()
    demoNameCounts[name] = (demoNameCounts[name] or 0) + 1
    local label = string.format("%s %d", name, demoNameCounts[name])
    table.insert(demoRacers, {car = car, label = (demoRacerLabels or {})[label] or label, laps = 0})
    print("Demo: HUD_AddCar('" .. car:GetName() .. "', " .. tostring(player) .. ")")
end

-- The rush start's countdown: 3, 2, 1, then 0 as the drivers go (0 may come
-- twice).
HUD = {}
function HUD:StartEvent(step)
    print(string.format("Demo: HUD:StartEvent(%d)", step))
    -- The race HUD from the first count on: kept in a global, since the
    -- value's end takes the menu off the HUD.
    if not demoHudMenu then
        demoHudMenu = createhud("HUD_Race.krMenu")
        print("Demo: createhud() shows Menu\\HUD_Race.krMenu")
    end
    if step == 0 and not demoRaceTime then
        demoRaceTime = 0
        -- The lit picture of the start ("Shot0001.png").
        gamescreenshot()
        -- The visual script of the start: its timer says when three seconds
        -- of the race have passed.
        scriptload("Scripts\\DemoStart")
    end
end

-- What the demo does at fixed points of the race ({at = race seconds, run =
-- function}), so that a run draws the same frames however fast its machine
-- is; Demo.lua adds them with DemoAtRaceTime. A point falls due in the world
-- step that reaches its time and runs in the frame's update after it
-- (DemoRunDuePoints), outside the step: what it does may change the world.
demoRacePoints = {}
demoDuePoints = {}
function DemoAtRaceTime(at, run)
    table.insert(demoRacePoints, {at = at, run = run})
end

function DemoRunDuePoints()
    local due = demoDuePoints
    demoDuePoints = {}
    for _, point in ipairs(due) do
        point.run()
    end
end

function MenuUpdatePhysics(dt)
    if demoRaceTime then
        demoRaceTime = demoRaceTime + dt
        for i = #demoRacePoints, 1, -1 do
            if demoRaceTime >= demoRacePoints[i].at then
                table.insert(demoDuePoints, table.remove(demoRacePoints, i))
            end
        end
    end
    if demoBreakShotAt and demoRaceTime and demoRaceTime >= demoBreakShotAt then
        demoBreakShotAt = nil
        gamescreenshot()
    end
end

-- The first object a car breaks (the crate in the first gate): its boards,
-- splinters and smoke in the air and its flash fading ("Shot0002.png"), 0.4 s
-- after the break, while the cars that broke it have not yet left it behind
-- the camera (the view still shakes a little).
-- DemoHud.lua, read first, prints each break.
local demoHudDestroyObject = HUD_DestroyObject
function HUD_DestroyObject(car, cost)
    demoHudDestroyObject(car, cost)
    if not demoBreakShot then
        demoBreakShot = true
        demoBreakShotAt = (demoRaceTime or 0) + 0.4
    end
end

function HUD_Checkpoint(car) end

-- True once the car has finished; a finished car's later passes change nothing.
function HUD_Lap(car)
    local racer = Racer(car)
    if not racer then
        return false
    end
    if racer.place then
        return true
    end
    racer.laps = racer.laps + 1
    if racer.laps == 1 and not demoLeaderLapped then
        -- The leader starts its second lap ("Shot0003.png").
        demoLeaderLapped = true
        gamescreenshot()
        DemoShowMainMenu()
    end
    if racer.laps < demoLaps then
        print(string.format("Demo: %s finished lap %d", racer.label, racer.laps))
        return false
    end
    demoFinishers = demoFinishers + 1
    racer.place, racer.time = demoFinishers, demoRaceTime or 0
    print(string.format("Demo: %s finished the race in place %d", racer.label, racer.place))
    return true
end

-- Runs run() at the n-th update from now. A frame is on the screen (and in a
-- screenshot) only after the update that follows its drawing, so a menu made
-- now is shown at the third.
function DemoAfterUpdates(n, run)
    local update = OnUpdate
    local function counting(dt)
        update(dt)
        n = n - 1
        if n == 0 then
            -- Unless another wrapper has gone round this one meanwhile.
            if OnUpdate == counting then
                OnUpdate = update
            end
            run()
        end
    end
    OnUpdate = counting
end

-- The texts into the menu's text buttons named prefix1, prefix2, ...
function DemoSetTexts(prefix, texts)
    for i, text in ipairs(texts) do
        local item = getmenuitem(prefix .. i)
        if item then
            item:settext(text)
        end
    end
end

-- The main menu over the race, the program's menu: photographed once its first
-- frame is on the screen (the third update from here, as at the race's end),
-- then clicked through by its own krAutoClick items, each of which asks
-- DemoMenuStep whether the script's step names it: "Options" opens the
-- options screen, where the script moves the shadows, the language and the
-- choice list, photographs the screen, then "Save" writes Config.cfg and
-- "Back" closes it; "Continue" takes the menu off and the race runs on. Debug
-- mode is on meanwhile, so that the language chosen is the one loaded.
local demoMainMenuTexts = {"Single race", "Multiplayer", "Garage", "Options", "Controls", "Replays", "Credits",
                           "Statistics", "Help", "Quit"}
function DemoShowMainMenu()
    setdebug(473920618)
    createmenu("Main")
    menuenabled(1)
    DemoSetTexts("Main", demoMainMenuTexts)
    DemoAfterUpdates(3, function()
        screenshot()
        print("Demo: the main menu was shown over the race")
        demoMenuStep = "options"
    end)
end

-- Whether the menu step names the button asking (its krAutoClick's "Enabled").
function DemoMenuStep(step)
    return demoMenuStep == step
end

-- What follows each button's click, from the update after it.
local demoMenuNext = {
    ["options opened"] = function()
        -- Asked for in the options screen's own update (DemoOptionsUpdate),
        -- so that the lists' updaters take them in the same frame; the
        -- shadows step back by their arrow button.
        demoSelections = {{"Language", 1}, {"DemoChoice", 2}}
        demoMenuStep = "shadows"
    end,
    ["shadows stepped back"] = function()
        -- The options screen with the new selections, and the unsaved text.
        DemoAfterUpdates(3, function()
            gamescreenshot()
            screenshot()
            print("Demo: the options screen shows ShadowQuality " .. getvar("ShadowQuality") .. ", VideoPreset " ..
                      getvar("VideoPreset") .. " and Language " .. getvar("Language"))
            demoMenuStep = "save"
        end)
    end,
    ["options saved"] = function()
        demoMenuStep = "back"
    end,
    ["options closed"] = function()
        demoMenuStep = "continue"
    end,
    ["the race goes on"] = function()
        setdebug(0)
        -- The HUD again, its texts from the language now loaded.
        if demoHudMenu then
            demoHudMenu:destroy()
        end
        demoHudMenu = createhud("HUD_Race.krMenu")
    end,
}

-- Every update of the options screen (its krLuaFunc, before its lists'):
-- the selections the script asks for.
function DemoOptionsUpdate()
    for _, selection in ipairs(demoSelections or {}) do
        listupdater_setselection(selection[1], selection[2])
    end
    demoSelections = nil
end

-- A button's click (krRunCommandFunc): the step is done; the next begins with
-- the next update.
function DemoMenuStepDone(what)
    print("Demo: " .. what)
    demoMenuStep = nil
    local next = demoMenuNext[what]
    if next then
        DemoAfterUpdates(1, next)
    end
end

-- The options screen's choice list: its entries (language keys) and selection.
demoChoice = "DemoChoice1"
function DemoChoices()
    return {"DemoChoice1", "DemoChoice2", "DemoChoice3"}
end

function DemoChoice()
    return demoChoice
end

function DemoChoose(name)
    demoChoice = name
    print("Demo: choice " .. name)
end

-- Every step, for every racer: its passed-checkpoint count, distance to go
-- and seconds behind the leader.
function HUD_UpdateRaceData(car, progress, distanceToGo, gap)
    local racer = Racer(car)
    if racer then
        racer.progress, racer.distanceToGo, racer.gap = progress, distanceToGo, gap
    end
end

-- Finishers by place, then the others as far as they got.
function DemoStandings()
    local order = {}
    for _, racer in ipairs(demoRacers) do
        table.insert(order, racer)
    end
    table.sort(order, function(a, b)
        if (a.place ~= nil) ~= (b.place ~= nil) then
            return a.place ~= nil
        end
        if a.place then
            return a.place < b.place
        end
        return (a.progress or 0) > (b.progress or 0)
    end)
    -- The heading is the language file's text ("Misc\English.KRL").
    print("Demo: " .. translate("RaceOver"))
    print("Demo: the standings of " .. #order .. " racers")
    local lines = {}
    for i, racer in ipairs(order) do
        -- What the race's crashes left of each car's health.
        local health = racer.car:GetHP()
        if racer.place then
            lines[i] = string.format("%d. %s, %d laps in %.2f s, %.0f health", i, racer.label, racer.laps,
                                     racer.time, health)
        else
            lines[i] = string.format("%d. %s, %d laps, %d checkpoints, %.1f to go, %.0f health", i, racer.label,
                                     racer.laps, racer.progress or 0, racer.distanceToGo or 0, health)
        end
        print("Demo: " .. lines[i])
    end
    return lines
end

-- The mission's end target puts its end menu on top of the program's menu
-- (its name is printed as it is pushed); the standings go into its text
-- buttons, a screenshot shows it over the course, then the program ends.
function DemoRaceOver()
    if demoRole ~= "" then
        return DemoMPRaceOver()
    end
    local lines = DemoStandings()
    -- The visual script of the end: its camera node shows the finish line
    -- under the end menu.
    scriptload("Scripts\\FinishCam")
    createmenu("Demo")
    triggertarget("RaceEnd")
    menuenabled(1)
    DemoSetTexts("Standing", lines)
    print("Demo: triggertarget('RaceEnd') ended the race")
    -- The course as the last car finishes ("Shot0005.png"). The camera cut
    -- to the finish camera in this update: the motion blur of the frame
    -- drawn next reads the chase camera's last matrices, and that of the
    -- frame after it the cut's velocities, which smear the picture into
    -- ghost copies; the lit frame drawn after the third update (this one
    -- counted) is the first the finish camera's own motion blurs alone.
    DemoAfterUpdates(3, function()
        gamescreenshot()
        DemoShowMenuThenExit()
    end)
end

-- A screenshot of the menu just made, then the program ends. The first frame
-- drawn with the menu is on the screen at the third update from here.
function DemoShowMenuThenExit()
    DemoAfterUpdates(3, function()
        screenshot()
        exit()
    end)
end
