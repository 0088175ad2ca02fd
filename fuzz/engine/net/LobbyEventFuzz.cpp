// A lobby peer's data, member data, chat, name and packets driven into a host
// whose scripts answer every event with the platform's script functions: the
// functions must read only what the platform gave them (a chat entry at most
// its buffer), and the gate must keep every other packet from the root.
#include "engine/net/krSteamScriptFunctions.h"
#include "fuzz/engine/net/LobbyEventFrames.h"
#include "fuzz/support/FuzzCheck.h"
#include "tests/engine/net/krNetTestPeers.h"

#include <string>

namespace
{
constexpr uint64_t kLobbyFuzzHost = 0x0110000180000001ull;
constexpr uint64_t kLobbyFuzzPeer = 0x0110000112345678ull;

// The keys a frame's first byte picks; the rest of the frame is the value.
constexpr const char* kLobbyFuzzKeys[] = {"Track", "Car", "Skin", ""};

constexpr char kLobbyFuzzScript[] =
    "longest = 0 "
    "function steam_onenterlobby(l) lobby = l end "
    "function steam_oncreatelobby(l) end "
    "function steam_onupdatelobby(l) local n = steam_getlobbyplayercount(l) "
    "  for _, k in ipairs({'Track', 'Car', 'Skin', ''}) do steam_getlobbydata(l, k) end end "
    "function steam_onupdatelobbymember(l, u) steam_getplayerdata(l, u, 'Car') steam_getusername(u) end "
    "function steam_onlobbychat(l, u, e) local c = steam_getlobbychatmessage(l, e) "
    "  if #c > longest then longest = #c end end "
    "function Steam_UpdateLobby_UserEnter(l, u, m) steam_getusername(u) end "
    "function Steam_UpdateUser(u) steam_getusername(u) end "
    "function steam_onclientconnect(u) end "
    "SteamEvents = { Go = function(n) Steam_Send(0, 'Go(' .. tostring(n) .. ')') end }";

std::string_view FrameKey(std::string_view& bytes)
{
    if (bytes.empty()) return "";
    const char* key = kLobbyFuzzKeys[uint8_t(bytes[0]) % std::size(kLobbyFuzzKeys)];
    bytes.remove_prefix(1);
    return key;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    NetTestSession session({kLobbyFuzzHost, kLobbyFuzzPeer});
    NetTestPeer& host = session.Host();
    lobby::LobbyPlatform& peer = *session.Client(0).platform;
    RegisterSteamScriptFunctions(host.scripts.GetState(), nullptr, &host.layer);
    host.scripts.Run(kLobbyFuzzScript);
    peer.CreateLobby(2, 4);
    peer.RequestLobbyList();
    const uint64_t lobbyId = peer.GetLobbyByIndex(0);
    host.platform->JoinLobby(lobbyId);
    size_t position = 0;
    while (position + 3 <= size)
    {
        const uint8_t kind = data[position] % lobbyfuzz::kKindCount;
        const size_t length = size_t(data[position + 1]) | size_t(data[position + 2]) << 8;
        position += 3;
        std::string_view bytes(reinterpret_cast<const char*>(data + position),
                               std::min(length, size - position));
        position += bytes.size();
        switch (kind)
        {
        case lobbyfuzz::kLobbyData:
        {
            const std::string_view key = FrameKey(bytes);
            peer.SetLobbyData(lobbyId, key, bytes);
            break;
        }
        case lobbyfuzz::kMemberData:
        {
            const std::string_view key = FrameKey(bytes);
            peer.SetLobbyMemberData(lobbyId, key, bytes);
            break;
        }
        case lobbyfuzz::kChat:
            peer.SendLobbyChatMsg(lobbyId, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()});
            break;
        case lobbyfuzz::kPacket:
            peer.SendP2PPacket(kLobbyFuzzHost, {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()},
                               lobby::SendType::Reliable);
            break;
        default:
            peer.SetPersonaName(bytes);
            break;
        }
        host.layer.RunCallbacks();
        host.layer.PumpP2PPackets();
    }
    host.layer.RunCallbacks();
    host.layer.PumpP2PPackets();
    FUZZ_CHECK(std::stoul("0" + host.scripts.Global("longest")) <= 1024);
    // The probe root hears only the one-byte report its rows allow.
    for (const NetProbe::Heard& heard : host.root.heard)
        FUZZ_CHECK(heard.messageId == NetTestReport::ClassId && heard.size == 1);
    return 0;
}
