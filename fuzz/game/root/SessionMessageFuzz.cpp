// The game root's session messages from another machine: the first byte picks
// the message, the rest is its payload. Whatever arrives, the handlers read
// within it, append at most one player record, and call nothing but the
// script's declared events.
#include "engine/app/lua/krLuaHost.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/root/context/krGameRoot.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestNetServer.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    static krLuaHost host{size_t(4) << 20};
    scriptHost = &host;
    host.RunUtf8(0, "calls = 0 SteamEvents = { Chat = function() calls = calls + 1 end }");
    static const int32_t messages[] = {
        krPingMessage::ClassId,       krProgressMessage::ClassId, krConfirmMessage::ClassId,
        krAddPlayerMessage::ClassId,  krSteamMessage::ClassId,    krDisconnectMessage::ClassId,
        krCreateGameMessage::ClassId, krJoinGameMessage::ClassId, krTerminateMessage::ClassId};
    const int32_t messageId = messages[data[0] % std::size(messages)];
    RecordingSink console;
    krConsoleHub::Global()->AddSink(&console);
    {
        krGameRoot root(nullptr, MakeTestNetClient());
        root.hostId = 7;
        root.localPlayerId = 9;
        // A copy of exactly the payload, so reading past it is caught.
        std::vector<uint8_t> payload(data + 1, data + size);
        root.HandleMessage(messageId, payload.empty() ? nullptr : payload.data(), int32_t(payload.size()), 7,
                           0);
        FUZZ_CHECK(root.playerSetups.size() <= 1);
    }
    krConsoleHub::Global()->RemoveSink(&console);
    lua_getglobal(host.GetState(), "calls");
    FUZZ_CHECK(lua_tointeger(host.GetState(), -1) <= 1);
    lua_pop(host.GetState(), 1);
    return 0;
}
