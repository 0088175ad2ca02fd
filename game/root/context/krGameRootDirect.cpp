// The game root as the session object of a direct session: what its server
// broadcasts and whom it admits, the records admitted clients are bound to,
// and the server a searching client joins.
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krDirectSession.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krNetSessionMessages.h"
#include "game/root/context/krGameRoot.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace
{
std::array<uint8_t, kAddPlayerSize> AddPlayerPayload(const krPlayerSetup& setup)
{
    std::array<uint8_t, kAddPlayerSize> payload{};
    const int32_t units = std::min(setup.name.Length(), kAddPlayerNameUnits - 1);
    std::memcpy(payload.data(), setup.name.CStr(), size_t(units) * sizeof(char16_t));
    std::memcpy(payload.data() + 128, &setup.slotIndex, sizeof(setup.slotIndex));
    payload[132] = setup.ai ? 1 : 0;
    return payload;
}
} // namespace

void krGameRoot::AddRemoteRecords(int32_t count)
{
    krPlayerSetup remote = DefaultPlayerSetup();
    remote.connected = false;
    const auto drivers =
        std::ranges::find_if(playerSetups, [](const krPlayerSetup& setup) { return setup.ai; });
    playerSetups.insert(drivers, size_t(std::max(count, 0)), remote);
    for (size_t i = 0; i < playerSetups.size(); ++i)
        playerSetups[i].slotIndex = int32_t(i);
}

krPlayerSetup* krGameRoot::FreeRemoteRecord()
{
    const auto free = std::ranges::find_if(playerSetups, &krPlayerSetup::IsFreeRemotePlace);
    return free == playerSetups.end() ? nullptr : &*free;
}

// The three events below are raised by this machine's direct session alone:
// the delivery gate has no row for them, so no peer's packet reaches them.
void krGameRoot::OnServerInfo(krServerInfo& info)
{
    if (udpServer)
    {
        info.information = kDirectProtocol;
        info.name = Services().Settings().Get(u"ServiceName").GetValue();
        return;
    }
    if (!udpClient || !udpClient->IsSearching() || info.information != kDirectProtocol) return;
    const std::optional<net::Address> server =
        ParseNetAddress(krString::Format(u"%ls:%d", info.address, info.firstWord));
    if (!server) return;
    krConsoleHub::Printf("Joining the direct game %ls at %ls", info.name, info.address);
    if (!udpClient->Join(*server)) krConsoleHub::Printf("Cannot join the direct game at %ls", info.address);
}

void krGameRoot::OnFilterConnection(krConnectionFilter& filter)
{
    if (udpServer) filter.allow = FreeRemoteRecord() != nullptr;
}

void krGameRoot::OnConnect(const krSender& connection)
{
    if (!udpServer || !serverScene || connection.connection2 != 0) return;
    krPlayerSetup* record = FreeRemoteRecord();
    if (!record)
    {
        udpServer->FindConnection(connection.connection1, connection.connection2).Disconnect();
        return;
    }
    // The pair is the record's identity on this path, as the Steam id is on the other.
    record->playerId = uint64_t(uint32_t(connection.connection1));
    record->connected = true;
    record->loadProgress = 0.0f;
    krConsoleHub::Printf("Admitted connection %d as player %d", connection.connection1, record->slotIndex);
    WelcomeConnection(connection.connection1);
}

void krGameRoot::WelcomeConnection(int32_t id)
{
    std::array<uint8_t, kConfirmSize> confirm{};
    std::memcpy(confirm.data(), &id, sizeof(id));
    serverScene->SendReliable(id, 0, kRootTarget, krConfirmMessage::ClassId, confirm);
    for (const krPlayerSetup& setup : playerSetups)
        serverScene->SendReliable(id, 0, kRootTarget, krAddPlayerMessage::ClassId, AddPlayerPayload(setup));
}
