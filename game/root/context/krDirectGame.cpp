/*
 * Reads the direct-session settings from the program configuration and builds at most one
 * connection. A server is built when "NetServer" is set, which takes precedence over "NetConnect".
 * Otherwise a client is built that either searches through the discovery address or connects to a
 * named server. Each value is trimmed first. An address that does not parse prints a console line
 * and returns the game with no connection.
 */
#include "game/root/context/krDirectGame.h"

#include "engine/app/program/krEngineServices.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krDirectSession.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"

#include <algorithm>
#include <optional>

namespace
{
// Read before a game exists: the program's own configuration.
krString DirectGameSetting(const char16_t* name)
{
    // Both ends are trimmed, so a value of only spaces counts as empty and addresses parse without
    // padding.
    return ProgramServices().Settings().Get(name).GetValue().TrimLeft().TrimRight();
}

// The setting's address; none, with a line, when it names none.
std::optional<net::Address> DirectGameAddress(const char16_t* name, const krString& text)
{
    std::optional<net::Address> address = ParseNetAddress(text);
    if (!address) krConsoleHub::Printf("%ls is no address:port: %ls", krString(name), text);
    return address;
}
} // namespace

krDirectGame::krDirectGame() = default;
krDirectGame::~krDirectGame() = default;
krDirectGame::krDirectGame(krDirectGame&&) noexcept = default;

krDirectGame CreateDirectGame(net::Sockets& sockets)
{
    krDirectGame game;
    const krString serve = DirectGameSetting(u"NetServer");
    const krString connect = DirectGameSetting(u"NetConnect");
    if (serve.IsEmpty() && connect.IsEmpty()) return game;
    krString discoveryText = DirectGameSetting(u"NetDiscovery");
    // An empty "NetDiscovery" falls back to the default, so a discovery address is parsed whenever
    // either setting is set.
    if (discoveryText.IsEmpty()) discoveryText = krString(kDefaultNetDiscovery);
    const std::optional<net::Address> discovery = DirectGameAddress(u"NetDiscovery", discoveryText);
    if (!discovery) return game;
    if (!serve.IsEmpty())
    {
        const std::optional<net::Address> listen = DirectGameAddress(u"NetServer", serve);
        if (!listen) return game;
        game.server = CreateNetServer(sockets, *listen, *discovery, nullptr);
        // An unset "NetPlayers" gives 1, and a negative one clamps to 0; for example, -3 becomes
        // 0.
        game.players = std::max(ProgramServices().Settings().Get(u"NetPlayers").GetInt(1), 0);
        return game;
    }
    // "search" is tested before any parsing, so it is never reported as a bad address.
    if (connect.EqualsW(u"search"))
    {
        game.client = CreateSearchingNetClient(sockets, *discovery);
        return game;
    }
    if (const std::optional<net::Address> server = DirectGameAddress(u"NetConnect", connect))
        game.client = CreateNetClient(sockets, *server);
    return game;
}
