-- The mission the race runs and the editor over it. "DemoMission=<name>" on
-- the command line races "Scripts\<name>.krScript" ("Demo" unless set; a
-- plain name only, else "Demo"); "DemoEdit=1" opens the mission editor on
-- that mission once the game has loaded it, the race running in its window
-- while it is in front. Closing the editor leaves the race running.
function DemoMissionName()
    local name = getvar("DemoMission")
    if name == "" then
        return "Demo"
    end
    if not string.match(name, "^[%w_]+$") then
        print("Demo: DemoMission must be a plain name; racing Demo")
        return "Demo"
    end
    return name
end

function DemoEditMission()
    if getvar("DemoEdit") ~= "1" then
        return
    end
    -- The game layer registers the editor's command: a mission the game
    -- refused made none, and the run is ending.
    if not missioneditor then
        print("Demo: no level was made for the mission editor")
        return
    end
    print("Demo: missioneditor() opens the editor on the race's mission")
    -- In debug mode the game flies its free camera and places what the editor
    -- selected at it.
    setdebug(473920618)
    missioneditor()
    setdebug(0)
    print("Demo: the mission editor was closed")
end
