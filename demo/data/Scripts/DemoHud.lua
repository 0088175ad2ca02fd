-- The demo's HUD script: a function for each event the cars and their human
-- drivers raise, so that no event prints a missing function's error. The
-- cars' handles are kept as their drift reports come in; DemoCars() prints
-- each car.
demoCars = {}

local function Ignore() end

for _, event in ipairs({"HUD_StartJump", "HUD_UpdateJump", "HUD_SucceedJump", "HUD_FailJump",
                        "HUD_CarDead", "HUD_CarKill", "HUD_StartWrongWay",
                        "HUD_EndWrongWay", "HUD_DamageCar", "HUD_Damaged",
                        "KillMoveKill", "HUD_KillMoveStart", "HUD_StuntFinished", "HUD_CarCrash",
                        "HUD_SpeedCrashed", "HUD_CarPartLost", "HUD_StuntScore", "HUD_SetTempCar",
                        "HUD_UpdateKillMove", "HUD_CameraChanged"}) do
    _G[event] = Ignore
end

-- Every step, for every car: a handle compares equal to any other of its car.
function HUD_OffroadUpdate(car, speed, averageSpeed, drift)
    for _, known in ipairs(demoCars) do
        if known == car then
            return
        end
    end
    table.insert(demoCars, car)
end

-- A car broke one of the level's destroyable objects.
function HUD_DestroyObject(car, cost)
    print("Demo: " .. car:GetType() .. " destroyed an object worth " .. cost)
end

-- A car put back on its road: asked for, or stuck on its roof.
function HUD_Respawn(car)
    print("Demo: " .. car:GetType() .. " respawned")
end

function DemoCars()
    print("Demo: " .. #demoCars .. " cars reported to the HUD")
    for i, car in ipairs(demoCars) do
        print(string.format("Demo: car %d is a %s of '%s' at %.2f with %.0f health, engine sound at %.0f RPM", i,
                            car:GetType(), car:GetName(), car:GetSpeed(), car:GetHP(), car:GetRPM()))
    end
end

-- The rush mode's field: "Player 1" is createspgame's player (record 0),
-- "AI <n>" its n-th AI driver (record n), each alone in its car and driving
-- it itself.
function HUD_GetPlayerIndex(name)
    if name == "Player 1" then
        return 0
    end
    return tonumber(string.match(name, "^AI (%d+)$")) or -1
end

HUD_GetControllerIndex = HUD_GetPlayerIndex

function HUD_GetCharacterIndex(name, seat)
    if seat == 0 then
        return HUD_GetPlayerIndex(name)
    end
    return -1
end
