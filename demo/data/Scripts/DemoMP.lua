-- The demo's multiplayer race by the direct path: "MPRole=server" with
-- "NetServer=<a.b.c.d:port>" serves the race "DemoMP" to two clients
-- ("NetPlayers", 2 unless the command line sets it), "MPRole=client" with
-- "NetConnect=<a.b.c.d:port>" joins it. The mission's players "Player 1" to
-- "Player 3" are the records 0 to 2 (the server's own, then its clients' in
-- the order they were admitted), "AI 1" to "AI 5" the server's AI drivers;
-- race AI drives every car ("Automation" 1), a client's input going to the
-- server. Each instance prints the standings as it saw the race, then exits.
demoPlayers = demoRole == "" and 1 or 3

-- Seconds of game time the server keeps its clients in the race after its
-- own last finisher, so they see that finish too; and how long a client
-- waits for finishes it has not yet seen once the server's finish line has
-- ended the race.
local demoServerHold = 3
local demoClientWait = 20

function DemoMPGameInit()
    local lobby = demoRole == "lobbyserver" or demoRole == "lobbyclient"
    if not lobby and demoRole ~= "server" and demoRole ~= "client" then
        print("^1Demo: MPRole is server, client, lobbyserver or lobbyclient, not " .. demoRole .. "^7")
        exit()
        return
    end
    DemoCompileVisualScripts()
    if lobby then
        return DemoLobbyGameInit()
    end
    if demoRole == "server" and getvar("NetPlayers") == "" then
        var("NetPlayers", "2")
    end
    DemoRaceVariables()
    DemoMakeGame(createspgame, "DemoMP")
    print("Demo: the " .. demoRole .. " of the multiplayer race started DemoMP")
end

-- Every racer has finished or is out of the race for good: its car has no
-- health left (wrecked, or its player's machine left the session).
local function DemoEveryoneFinished()
    for _, racer in ipairs(demoRacers) do
        if not racer.place and racer.car:GetHP() ~= 0 then
            return false
        end
    end
    return true
end

-- The game's word that the server refused this client or went away: without
-- it there is no race to run, and the instance leaves with one line. A race
-- that is over already ends as it would have.
function OnServerDisconnected()
    if demoMPOver then
        return
    end
    print("Demo: the " .. demoRole .. " lost its server and leaves")
    exit()
end

-- The finish line's end of the race: on the server once its field has
-- finished, on a client when the server's finish line says so.
function DemoMPRaceOver()
    if demoMPOver then
        return
    end
    demoMPOver = true
    local waited = 0
    local update = OnUpdate
    function OnUpdate(dt)
        update(dt)
        waited = waited + dt
        local done
        if demoRole == "server" or demoRole == "lobbyserver" then
            done = waited >= demoServerHold
        else
            done = DemoEveryoneFinished() or waited >= demoClientWait
        end
        if done then
            OnUpdate = update
            DemoStandings()
            triggertarget("RaceEnd")
            print("Demo: the " .. demoRole .. " ended the multiplayer race")
            exit()
        end
    end
end
