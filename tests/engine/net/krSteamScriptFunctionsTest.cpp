// The platform's script functions on the loopback hub (three peers driving a
// lobby from scripts alone) and on the null platform, with the arguments and
// answers that a peer or a script can make hostile.
#include "tests/engine/net/krNetTestPeers.h"

#include "engine/net/krSteamScriptFunctions.h"
#include "platform/lobby/NullLobbyPlatform.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

namespace
{
constexpr uint64_t kScriptTestHost = 0x0110000180000001ull;
constexpr uint64_t kScriptTestFirst = 76561198265685624ull;
constexpr uint64_t kScriptTestSecond = 0x0110000100000003ull;

// Each peer's scripts reach their own layer.
void RegisterScriptTestFunctions(NetTestSession& session)
{
    // Registration gets nullptr for its second argument and the peer's own layer, so each script
    // state drives only its own peer. It must come before any script runs a steam_ call, or Lua
    // fails on an undefined global.
    for (auto& peer : session.peers)
        RegisterSteamScriptFunctions(peer->scripts.GetState(), nullptr, &peer->layer);
}

// Every peer runs its callbacks three times in turn. An answer that a later peer in the list
// queues for an earlier one therefore still reaches that peer's script before the test checks.
void RunScriptTestCallbacks(NetTestSession& session)
{
    for (int round = 0; round < 3; ++round)
        for (auto& peer : session.peers)
            peer->layer.RunCallbacks();
}

// The errors are cleared first so that the result belongs to this text alone. The answer is the
// first error raised, or an empty string when the script raised none.
std::string ScriptTestError(NetTestScripts& scripts, const char* text)
{
    scripts.errors.clear();
    scripts.Run(text);
    return scripts.errors.empty() ? std::string() : scripts.errors.front();
}
} // namespace

TEST(SteamScriptFunctions, ThreePeersRunALobbyFromScripts)
{
    NetTestSession session({kScriptTestHost, kScriptTestFirst, kScriptTestSecond});
    RegisterScriptTestFunctions(session);
    NetTestPeer& host = session.Host();
    // Every peer defines the handlers the layer calls. The list handler joins lobby 0 only while
    // the peer is in no lobby yet, the start handler counts starts and keeps the server id, and
    // the chat handler reads the entry's text back through steam_getlobbychatmessage.
    for (auto& peer : session.peers)
        peer->scripts.Run(
            "started = 0 function Steam_UpdateLobby_UserEnter() end "
            "function steam_onupdatelobby() end function steam_onupdatelobbymember() end "
            "function steam_onenterlobby(l) lobby = l end "
            "function steam_onlobbylist(n) if n > 0 and not lobby then "
            "  steam_joinlobby(steam_getlobby(0)) end end "
            "function steam_onlobbystart(l, s) started = started + 1 server = s end "
            "function steam_onlobbychat(l, u, entry) chat = steam_getlobbychatmessage(l, entry) end");
    // The host's create handler writes lobby data and a member limit of 3 into the new lobby, so
    // both are already set before either client asks for the list.
    host.scripts.Run("function steam_oncreatelobby(l) steam_addlobbydata(l, 'Track', 'Loop') "
                     "Steam_SetLobbyMemberLimit(l, 3) end "
                     "steam_createlobby(2, 4)");
    RunScriptTestCallbacks(session);
    // Only the two clients ask for the list; they join from their list handlers during the next
    // round of callbacks.
    for (size_t i = 0; i < 2; ++i)
        session.Client(i).scripts.Run("steam_requestlobbylist()");
    RunScriptTestCallbacks(session);

    NetTestPeer& first = session.Client(0);
    // The first client sets Skin and then deletes it, so the host later reads that key as an empty
    // string.
    first.scripts.Run("steam_addplayerdata(lobby, 'Car', 'Skar') steam_addplayerdata(lobby, 'Skin', 'Red') "
                      "steam_delplayerdata(lobby, 'Skin') steam_sendlobbychatmessage(lobby, 'hi')");
    RunScriptTestCallbacks(session);
    // Index 1 is the first client, whose Car comes back as Skar. The host then starts the game
    // with itself as the server, which is what the second client compares against the owner below.
    host.scripts.Run("me = steam_getsteamid() owner = tostring(Steam_GetLobbyOwner(lobby) == me) "
                     "count = steam_getlobbyplayercount(lobby) limit = Steam_GetLobbyMemberLimit(lobby) "
                     "second = steam_getlobbyplayer(lobby, 1) "
                     "car = steam_getplayerdata(lobby, second, 'Car') skin = '[' .. "
                     "steam_getplayerdata(lobby, second, 'Skin') .. ']' "
                     "steam_lobbystartgame(lobby, me)");
    EXPECT_EQ(host.scripts.Global("owner"), "true");
    EXPECT_EQ(host.scripts.Global("count"), "3");
    EXPECT_EQ(host.scripts.Global("limit"), "3");
    EXPECT_EQ(host.scripts.Global("car"), "Skar");
    EXPECT_EQ(host.scripts.Global("skin"), "[]") << "member data is emptied, not deleted";
    // The start and the chat reach the scripts only when the callbacks run.
    RunScriptTestCallbacks(session);
    for (auto& peer : session.peers)
    {
        EXPECT_EQ(peer->scripts.Global("chat"), "hi");
        EXPECT_EQ(peer->scripts.Global("started"), "1") << "every member hears the start, the host too";
        EXPECT_TRUE(peer->scripts.errors.empty()) << peer->scripts.errors.front();
    }
    NetTestPeer& second = session.Client(1);
    second.scripts.Run("track = steam_getlobbydata(lobby, 'Track') "
                       "host = tostring(server == Steam_GetLobbyOwner(lobby))");
    // The second client reads Track, which the host's create handler set before this client
    // joined.
    EXPECT_EQ(second.scripts.Global("track"), "Loop");
    EXPECT_EQ(second.scripts.Global("host"), "true");
    // The chat's zero byte travels too.
    const uint64_t lobbyId = second.platform->GetLobbyByIndex(0);
    uint64_t sender = 0;
    std::array<uint8_t, 16> entry{};
    // Entry 1 is the first client's "hi": a length of 3 counts the two letters plus the zero byte.
    // The sender is the first client's id.
    EXPECT_EQ(second.platform->GetLobbyChatEntry(lobbyId, 1, sender, entry), 3u);
    EXPECT_EQ(sender, kScriptTestFirst);
}

TEST(SteamScriptFunctions, StatisticsAreFloatsKeptInMemory)
{
    NetTestSession session({kScriptTestHost});
    RegisterScriptTestFunctions(session);
    NetTestScripts& scripts = session.Host().scripts;
    // 5 plus 1 gives 6 and 5 minus 1 gives 4, while Fresh starts from nothing, so adding 2 gives
    // 2.
    scripts.Run("Steam_SetStat('Wins', 5) Steam_IncStat('Wins', 1) a = Steam_GetStat('Wins') "
                "Steam_SetStat('Wins', 5) Steam_DecStat('Wins', 1) b = Steam_GetStat('Wins') "
                "Steam_SetStat('Time', 0.25) c = Steam_GetStat('Time') "
                "Steam_IncStat('Fresh', 2) d = Steam_GetStat('Fresh') "
                "Steam_SetAchievement('Wet') Steam_StoreStats()");
    EXPECT_EQ(scripts.Global("a"), "6");
    EXPECT_EQ(scripts.Global("b"), "4");
    EXPECT_EQ(scripts.Global("c"), "0.25");
    EXPECT_EQ(scripts.Global("d"), "2") << "a stat never set counts as 0";
    // The achievement set from the script shows on the platform after StoreStats.
    EXPECT_EQ(session.Host().platform->Achievements(), std::vector<std::string>{"Wet"});
    // A reset with true zeroes Wins and also empties the platform's achievements, as the next two
    // checks show.
    scripts.Run("Steam_ResetAllStats(true) e = Steam_GetStat('Wins')");
    EXPECT_EQ(scripts.Global("e"), "0");
    EXPECT_TRUE(session.Host().platform->Achievements().empty());
    EXPECT_TRUE(scripts.errors.empty());
}

TEST(SteamScriptFunctions, TheNullPlatformAnswersEveryCall)
{
    NetTestScripts scripts;
    krSteamLayer layer;
    // The layer gets the scripts as its second argument as well as the null platform; Start must
    // succeed before registration.
    ASSERT_TRUE(layer.Start(std::make_unique<lobby::NullLobbyPlatform>(), &scripts));
    RegisterSteamScriptFunctions(scripts.GetState(), nullptr, &layer);
    // Every registered function is called once on id-0 values from steamid(). The null platform
    // must answer each call without a script error, and with empty text or 0 where a value is
    // read.
    scripts.Run(
        "local l = steamid() local u = steamid() "
        "steam_overlay('friends') steam_setname('A') name = '[' .. steam_getname() .. ']' "
        "same = tostring(steam_getsteamid() == u) user = '[' .. steam_getusername(u) .. ']' "
        "friends = steam_getfriendcount() steam_getfriend(0) "
        "steam_createlobby(2, 4) steam_joinlobby(l) steam_leavelobby(l) "
        "steam_addlobbydata(l, 'k', 'v') steam_dellobbydata(l, 'k') data = '[' .. steam_getlobbydata(l, 'k') "
        ".. ']' "
        "players = steam_getlobbyplayercount(l) steam_getlobbyplayer(l, 0) "
        "steam_addplayerdata(l, 'k', 'v') steam_delplayerdata(l, 'k') steam_getplayerdata(l, u, 'k') "
        "steam_sendlobbychatmessage(l, 'hi') chat = '[' .. steam_getlobbychatmessage(l, 1) .. ']' "
        "steam_inviteuser(l, u) steam_requestlobbylist() steam_getlobby(0) steam_lobbystartgame(l, u) "
        "Steam_SetLobbyJoinable(l, true) Steam_Send(0, 'Go(1)') Steam_GetLobbyOwner(l) "
        "Steam_SetAchievement('A') Steam_ResetAllStats(false) Steam_SetStat('s', 1) "
        "stat = Steam_GetStat('s') Steam_StoreStats() Steam_IncStat('s', 1) Steam_DecStat('s', 1) "
        "Steam_SetLobbyMemberLimit(l, 4) limit = Steam_GetLobbyMemberLimit(l)");
    // ASSERT stops the test at the first script error before any value is compared.
    ASSERT_TRUE(scripts.errors.empty()) << scripts.errors.front();
    EXPECT_EQ(scripts.Global("name"), "[]");
    EXPECT_EQ(scripts.Global("same"), "true") << "the null platform's user is id 0";
    EXPECT_EQ(scripts.Global("user"), "[]");
    EXPECT_EQ(scripts.Global("data"), "[]");
    EXPECT_EQ(scripts.Global("chat"), "[]");
    EXPECT_EQ(scripts.Global("stat"), "0") << "no statistics interface";
    EXPECT_EQ(scripts.Global("limit"), "0");
}

TEST(SteamScriptFunctions, HostileArgumentsAndAnswers)
{
    NetTestSession session({kScriptTestHost, kScriptTestFirst});
    RegisterScriptTestFunctions(session);
    NetTestPeer& host = session.Host();
    NetTestPeer& client = session.Client(0);
    // These calls go straight to the platforms, bypassing the scripts. The host's create callback
    // stays queued until host.layer.RunCallbacks below.
    host.platform->CreateLobby(2, 4);
    client.platform->RequestLobbyList();
    const uint64_t lobbyId = client.platform->GetLobbyByIndex(0);
    client.platform->JoinLobby(lobbyId);
    // The lobby id is pushed as a script value and stored as the global lobby, so the client's
    // scripts can pass it without having joined from a handler.
    PushSteamId(client.scripts.GetState(), lobbyId);
    lua_setglobal(client.scripts.GetState(), "lobby");

    // Argument kinds are checked; an id must be a Steam id value.
    EXPECT_NE(ScriptTestError(client.scripts, "steam_joinlobby(5)").find("ruvex.SteamID"), std::string::npos);
    EXPECT_NE(ScriptTestError(client.scripts, "steam_createlobby('x', 4)").find("bad argument"),
              std::string::npos);
    EXPECT_NE(ScriptTestError(client.scripts, "steam_getlobbydata(lobby)").find("bad argument"),
              std::string::npos);
    // A limit that is not a number passes 0, which the platform refuses; huge
    // numbers stay in range.
    host.scripts.Run("function steam_oncreatelobby(l) lobby = l end function steam_onenterlobby() end");
    host.layer.RunCallbacks();
    // With 'x' the limit set is 0, which the platform refuses, so the limit stays the 4 from
    // CreateLobby(2, 4). The calls with 1e300 and -1e300 raise no error.
    EXPECT_EQ(ScriptTestError(host.scripts,
                              "Steam_SetLobbyMemberLimit(lobby, 'x') a = Steam_GetLobbyMemberLimit(lobby) "
                              "Steam_SetLobbyMemberLimit(lobby, 1e300) steam_getfriend(-1e300)"),
              "");
    EXPECT_EQ(host.scripts.Global("a"), "4");
    // This drops the errors left by the bad calls above, so the final check covers only the runs
    // after it.
    client.scripts.errors.clear();

    // A chat entry of 1,024 bytes without a zero, and a longer one, are read
    // only as far as the buffer.
    const std::vector<uint8_t> full(1024, 'a');
    const std::vector<uint8_t> longer(4000, 'b');
    // These two go out directly on the platform and become chat entries 1 and 2.
    client.platform->SendLobbyChatMsg(lobbyId, full);
    client.platform->SendLobbyChatMsg(lobbyId, longer);
    client.scripts.Run("a = steam_getlobbychatmessage(lobby, 1) b = steam_getlobbychatmessage(lobby, 2) "
                       "c = steam_getlobbychatmessage(lobby, 99)");
    // Entry 1 fills the 1,024-byte buffer exactly and entry 2 is cut to it. Entry 99 does not
    // exist and reads as an empty string.
    EXPECT_EQ(client.scripts.Global("a"), std::string(1024, 'a'));
    EXPECT_EQ(client.scripts.Global("b"), std::string(1024, 'b'));
    EXPECT_EQ(client.scripts.Global("c"), "");

    // Lobby data of 64 KiB reaches the script as text, unchanged.
    const std::string large(65536, 'x');
    host.platform->SetLobbyData(lobbyId, "Track", large);
    client.scripts.Run("track = steam_getlobbydata(lobby, 'Track')");
    EXPECT_EQ(client.scripts.Global("track"), large);

    // A refused platform call keeps the script going and gives one line.
    {
        ConsoleCapture console(2);
        // The lobby was created by the host. The client's write of lobby data is refused, yet the
        // script runs on and the console gets exactly one line.
        client.scripts.Run("steam_addlobbydata(lobby, 'Track', 'Mine')");
        EXPECT_EQ(console.Count(u"Steam: SetLobbyData failed"), 1);
        EXPECT_EQ(console.Lines().size(), 1u);
    }

    // A member id of 0 answers as nobody.
    client.scripts.Run("nobody = '[' .. steam_getusername(steamid()) .. steam_getplayerdata(lobby, "
                       "steamid(), 'Car') .. ']'");
    EXPECT_EQ(client.scripts.Global("nobody"), "[]");
    EXPECT_TRUE(client.scripts.errors.empty()) << client.scripts.errors.front();
}

TEST(SteamScriptFunctions, SendCarriesTheTextWithinOnePacket)
{
    NetTestSession session({kScriptTestHost, kScriptTestFirst});
    RegisterScriptTestFunctions(session);
    NetTestPeer& client = session.Client(0);
    // The first argument is 0.9 and the text is 'x=1'; the host is the only other peer.
    client.scripts.Run("Steam_Send(0.9, 'x=1')");
    std::array<uint8_t, krSteamLayer::kPacketLimit> buffer{};
    lobby::ReceivedPacket packet;
    ASSERT_TRUE(session.Host().platform->ReadP2PPacket(buffer, packet));
    // The text follows eight bytes written ahead of it. Since 16,376 bytes of text fill
    // kPacketLimit below, those eight bytes are the whole overhead, which makes kPacketLimit
    // 16,384.
    const std::vector<uint8_t> expected{0, 0, 0, 0, 0x9d, 0x17, 0x9b, 0x77, 'x', '=', '1'};
    EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + packet.length), expected);
    EXPECT_EQ(packet.sender, kScriptTestFirst);
    // One Steam_Send queues exactly one packet.
    EXPECT_FALSE(session.Host().platform->ReadP2PPacket(buffer, packet));

    // 16,376 bytes fill a packet; one more is a script error and sends nothing.
    lua_State* state = client.scripts.GetState();
    // Both strings are set as globals through the C API, so the scripts only pass them on.
    lua_pushstring(state, std::string(kSteamScriptTextLimit, 'y').c_str());
    lua_setglobal(state, "fits");
    lua_pushstring(state, std::string(kSteamScriptTextLimit + 1, 'y').c_str());
    lua_setglobal(state, "over");
    EXPECT_EQ(ScriptTestError(client.scripts, "Steam_Send(0, fits)"), "");
    ASSERT_TRUE(session.Host().platform->ReadP2PPacket(buffer, packet));
    EXPECT_EQ(packet.length, krSteamLayer::kPacketLimit);
    EXPECT_FALSE(session.Host().platform->ReadP2PPacket(buffer, packet));
    // The error text carries the limit, and the read after it shows nothing was queued.
    EXPECT_NE(ScriptTestError(client.scripts, "Steam_Send(0, over)").find("16376"), std::string::npos);
    EXPECT_FALSE(session.Host().platform->ReadP2PPacket(buffer, packet));
}

TEST(SteamScriptFunctions, AvatarsArrivePixelForPixelInBlueGreenRedOrder)
{
    lobby::LoopbackLobbyHub hub;
    lobby::LoopbackLobbyPlatform viewer(hub);
    lobby::LoopbackLobbyPlatform pictured(hub);
    lobby::LoopbackLobbyPlatform plain(hub);
    ASSERT_TRUE(viewer.Start() && pictured.Start() && plain.Start());
    // 32 x 32 pixels of 4 bytes make 4,096 bytes: red 10, green 20 and blue 30 in each pixel, with
    // the pixel's index in the fourth byte.
    std::vector<uint8_t> rgba(32 * 32 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4)
    {
        rgba[i] = 10;
        rgba[i + 1] = 20;
        rgba[i + 2] = 30;
        // The cast keeps the low 8 bits, so pixel 1023 holds 255.
        rgba[i + 3] = uint8_t(i / 4);
    }
    hub.SetAvatar(pictured.GetSteamID(), 32, 32, rgba);
    // Red and blue come back swapped per pixel, so the first two pixels read 30, 20, 10, 0 and 30,
    // 20, 10, 1.
    const std::vector<uint8_t> bgra = ReadSmallFriendAvatar(viewer, pictured.GetSteamID(), 32, 32);
    ASSERT_EQ(bgra.size(), 4096u);
    EXPECT_EQ((std::vector<uint8_t>(bgra.begin(), bgra.begin() + 8)),
              (std::vector<uint8_t>{30, 20, 10, 0, 30, 20, 10, 1}));
    // uint8_t(1023) is 255, the last pixel's wrapped index.
    EXPECT_EQ(bgra.back(), uint8_t(1023));
    // No picture, or a picture of another size than the texture's: nothing.
    EXPECT_TRUE(ReadSmallFriendAvatar(viewer, plain.GetSteamID(), 32, 32).empty());
    // Asking for 64 x 64 or 32 x 16 of a 32 x 32 picture returns nothing rather than a resized or
    // partial copy.
    EXPECT_TRUE(ReadSmallFriendAvatar(viewer, pictured.GetSteamID(), 64, 64).empty());
    EXPECT_TRUE(ReadSmallFriendAvatar(viewer, pictured.GetSteamID(), 32, 16).empty());
}
