-- The demo's HUD script: a function for each event the cars and their human
-- drivers raise, so that no event prints a missing function's error. DemoCars()
-- prints each car of the race (DemoRace.lua keeps them as the rush start hands
-- them over).

local function Ignore() end

-- Every car reports its drift every step: nothing to do with it here.
for _, event in ipairs({"HUD_OffroadUpdate", "HUD_StartJump", "HUD_UpdateJump", "HUD_SucceedJump", "HUD_FailJump",
                        "HUD_CarDead", "HUD_CarKill", "HUD_StartWrongWay",
                        "HUD_EndWrongWay", "HUD_DamageCar", "HUD_Damaged",
                        "KillMoveKill", "HUD_KillMoveStart", "HUD_StuntFinished", "HUD_CarCrash",
                        "HUD_SpeedCrashed", "HUD_CarPartLost", "HUD_StuntScore", "HUD_SetTempCar",
                        "HUD_UpdateKillMove", "HUD_CameraChanged", "HUD_SetExtraLaunchCount"}) do
    _G[event] = Ignore
end

-- A car broke one of the level's destroyable objects.
function HUD_DestroyObject(car, cost)
    print("Demo: " .. car:GetType() .. " destroyed an object worth " .. cost)
end

-- A driver thrown out of a car.
function HUD_Eject(car)
    print("Demo: a driver was thrown out of " .. car:GetName())
end

-- A thrown-out driver hit the ground (or anything) after t seconds without a touch.
function HUD_StuntHitFloor(car, t)
    print(string.format("Demo: a driver thrown out of %s landed after %.2f s", car:GetName(), t))
end

function HUD_Respawn(car)
    print("Demo: " .. car:GetType() .. " respawned")
end

function DemoCars()
    print("Demo: " .. #demoRacers .. " cars reported to the HUD")
    for i, racer in ipairs(demoRacers) do
        local car = racer.car
        print(string.format("Demo: car %d is a %s of '%s' at %.2f with %.0f health, engine sound at %.0f RPM", i,
                            car:GetType(), car:GetName(), car:GetSpeed(), car:GetHP(), car:GetRPM()))
    end
end

-- The rush mode's field: "Player <n>" is record n - 1 (createspgame's player,
-- then in a multiplayer race the server's clients), "AI <n>" the n-th AI
-- driver, whose records follow the players' (demoPlayers, DemoMP.lua); each
-- alone in its car and driving it itself.
-- A racer the mission names otherwise ("Edited 7", as the editor may rename
-- one) is the AI driver of its number, and the standings show it by the
-- mission's name (demoRacerLabels).
demoPlayers = 1
demoRacerLabels = {}
function HUD_GetPlayerIndex(name)
    local player = tonumber(string.match(name, "^Player (%d+)$"))
    if player and player >= 1 and player <= demoPlayers then
        return player - 1
    end
    local label, number = string.match(name, "^(.-) (%d+)$")
    local driver = tonumber(number)
    if not driver or driver < 1 then
        return -1
    end
    if label ~= "AI" then
        demoRacerLabels["AI " .. driver] = name
    end
    return driver + demoPlayers - 1
end

HUD_GetControllerIndex = HUD_GetPlayerIndex

function HUD_GetCharacterIndex(name, seat)
    if seat == 0 then
        return HUD_GetPlayerIndex(name)
    end
    return -1
end
