-- The demo's multiplayer race by the lobby path, on a lobby backend that
-- reaches the other instances ("LobbyBackend"): "MPRole=lobbyserver" loads
-- "DemoLobby" (the demo level without cars, whose game layer keeps the
-- platform's events coming), creates a lobby of the track "DemoMP" and,
-- once two members have entered, starts it with itself as the server;
-- "MPRole=lobbyclient" loads the same level, lists the lobbies and joins the
-- first. On the start every member calls StartMPGame with the lobby's
-- members, the server first: they are the records 0 to 2 ("Player 1" to
-- "Player 3"). "Menu\Lobby.krMenu" shows the members' names meanwhile.
local demoLobbyMembers = 3

local function DemoLobbyIgnore() end
for _, event in ipairs({"steam_onupdatelobby", "steam_onupdatelobbymember", "steam_onjoinlobby",
                        "steam_onleavelobby", "steam_onlobbychat", "Steam_UpdateUser",
                        "Steam_UpdateLobby_UserLeave", "Steam_UpdateLobby_UserDisconnect",
                        "Steam_UpdateLobby_UserKick", "Steam_UpdateLobby_UserBan",
                        "steam_onclientconnect", "steam_onclientconnectionlost"}) do
    _G[event] = _G[event] or DemoLobbyIgnore
end

-- The members in the lobby's order, with the server's (the owner's) first.
local function DemoLobbyPlayers(lobby, server)
    local players = {{ID = server, Name = steam_getusername(server), Car = "SkarDemo"}}
    for i = 0, steam_getlobbyplayercount(lobby) - 1 do
        local id = steam_getlobbyplayer(lobby, i)
        if id ~= server then
            table.insert(players, {ID = id, Name = steam_getusername(id), Car = "SkarDemo"})
        end
    end
    return players
end

local function DemoLobbyShow(lobby)
    for i = 1, demoLobbyMembers do
        local item = getmenuitem("Member" .. i)
        if item then
            local name = i <= steam_getlobbyplayercount(lobby) and steam_getusername(steam_getlobbyplayer(lobby, i - 1))
            item:settext(name or "")
        end
    end
end

function DemoLobbyGameInit()
    DemoRaceVariables()
    DemoMakeGame(createspgame, "DemoLobby")
    createmenu("Lobby")
    if demoRole == "lobbyserver" then
        steam_createlobby(2, demoLobbyMembers)
    else
        steam_requestlobbylist()
    end
    print("Demo: the " .. demoRole .. " of the multiplayer race waits in DemoLobby")
end

function steam_oncreatelobby(lobby)
    demoLobby = lobby
    steam_addlobbydata(lobby, "Track", "DemoMP")
end

-- Without a lobby there is no race: the instance says why and ends.
function steam_onfailcreatelobby(result)
    print("Demo: no lobby could be made (result " .. tostring(result) .. ")")
    exit()
end

function steam_onenterlobby(lobby)
    demoLobby = lobby
    DemoLobbyShow(lobby)
end

-- No lobby yet: the server may not have made it; ask again.
function steam_onlobbylist(count)
    if demoLobby then
        return
    end
    if count > 0 then
        steam_joinlobby(steam_getlobby(0))
    else
        steam_requestlobbylist()
    end
end

function Steam_UpdateLobby_UserEnter(lobby, user)
    print("Demo: " .. steam_getusername(user) .. " entered the lobby")
    DemoLobbyShow(lobby)
    if demoRole == "lobbyserver" and steam_getlobbyplayercount(lobby) == demoLobbyMembers then
        steam_lobbystartgame(lobby, steam_getsteamid())
    end
end

-- The track comes from lobby data, another machine's text: only an installed one counts.
function steam_onlobbystart(lobby, server)
    local track = steam_getlobbydata(lobby, "Track")
    if not demoTracks[track] then
        print("Demo: ignored a lobby's track that is not installed")
        return
    end
    local players = DemoLobbyPlayers(lobby, server)
    -- As createspgame starts the direct race: the world at its own speed
    -- (a missing "PhysicsSpeed" would stop it) and damage in full.
    StartMPGame{Server = server, GameType = 1, LapCount = demoLaps, PhysicsSpeed = 1, DamageMultiplier = 1,
                PlayerCount = #players, Players = players, Track = track}
end
