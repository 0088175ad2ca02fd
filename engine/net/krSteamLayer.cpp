/*
 * Implements the lobby layer's start-up and sending half. InitSteam builds the platform named by
 * the LobbyBackend and LobbyServer variables and ends the program if it cannot start. Start
 * registers event handlers and the script id type before starting the platform. Every send frames
 * the target and message id ahead of the payload in one shared buffer and passes it to the
 * platform, while broadcasts read the session's ids through a cache that ReadIds refills. The free
 * functions at the end forward to activeSteamLayer and do nothing while it is null.
 */
#include "engine/net/krSteamLayer.h"

#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/net/krSteamIdValue.h"
#include "engine/net/krSteamScripts.h"
#include "platform/lobby/LobbyBackends.h"
#include "platform/os/MessageBox.h"
#include "platform/os/ProcessExit.h"

#include <cstring>

krSteamLayer* activeSteamLayer = nullptr;

krSteamLayer::krSteamLayer() = default;

krSteamLayer::~krSteamLayer()
{
    // Clears the global only if it still points here, so destroying a layer that never became
    // active leaves the active one in place.
    if (activeSteamLayer == this) activeSteamLayer = nullptr;
}

void krSteamLayer::InitSteam(krSteamScripts* scripts)
{
    const std::string backend = krVariables.Get(u"LobbyBackend").GetValue().ToUtf8();
    const std::string server = krVariables.Get(u"LobbyServer").GetValue().ToUtf8();
    std::unique_ptr<lobby::LobbyPlatform> platform = lobby::MakeLobbyPlatform(backend, server);
    if (!platform)
        krConsoleHub::Printf("^1LobbyBackend %S is not built into this program^7", backend.c_str());
    // A backend that is not built in and one that fails to start both end the process here, so the
    // line below runs only with a started platform.
    if (!platform || !Start(std::move(platform), scripts))
    {
        os::ShowErrorBox("Steam", "Steam not running");
        os::ExitProcessNow(-1);
    }
    activeSteamLayer = this;
}

bool krSteamLayer::Start(std::unique_ptr<lobby::LobbyPlatform> platform, krSteamScripts* scripts)
{
    platform_ = std::move(platform);
    scripts_ = scripts;
    // Registered before the platform starts, so handlers and the type are already there when it
    // raises anything.
    RegisterHandlers();
    if (lua_State* state = scripts_ ? scripts_->GetState() : nullptr) RegisterSteamIdType(state);
    if (platform_->Start()) return true;
    // A platform that will not start is discarded; from then on GetLocalSteamID returns 0 and
    // every send returns early.
    platform_.reset();
    return false;
}

krSteamSession* krSteamLayer::Session() const
{
    return session_ ? session_ : GetProgramSteamSession();
}

const krSteamLayer::SessionIds& krSteamLayer::ReadIds(krSteamSession& session)
{
    // Records which session and change count were read, so IdsOf can reuse this copy until either
    // differs.
    ids_.session = &session;
    ids_.changes = SessionIdChanges();
    ids_.local = session.GetLocalSteamId();
    const uint64_t host = session.GetHostSteamId();
    ids_.players.resize(session.GetPlayerCount());
    for (size_t i = 0; i < ids_.players.size(); ++i)
        ids_.players[i] = session.GetPlayerSteamId(i);
    ids_.guests.clear();
    for (const uint64_t player : ids_.players)
        if (player != host) ids_.guests.push_back(player);
    // sides.players views ids_.players, so it stays valid only until the next refill.
    ids_.sides = {host, ids_.local == host, ids_.players};
    ids_.gameScene = session.GetGameScene();
    return ids_;
}

uint64_t krSteamLayer::GetLocalSteamID() const
{
    return platform_ ? platform_->GetSteamID() : 0;
}

void krSteamLayer::RunCallbacks()
{
    if (!platform_) return;
    if (const size_t dropped = platform_->RunCallbacks())
        krConsoleHub::Printf("^1%d platform events dropped: too many waited at once^7", int32_t(dropped));
}

std::span<const uint8_t> krSteamLayer::Frame(int32_t target, int32_t messageId,
                                             std::span<const uint8_t> payload)
{
    // A payload over kPayloadLimit would overrun send_ once the header is added, so it is refused
    // and the caller sends nothing.
    if (payload.size() > kPayloadLimit)
    {
        krConsoleHub::Printf("^1Message %d of %d bytes not sent: a packet holds at most %d^7", messageId,
                             int32_t(payload.size()), int32_t(kPayloadLimit));
        return {};
    }
    // The target's four bytes come first, then the message id's, then the payload from kHeaderSize
    // on; a 10-byte payload yields a packet of kHeaderSize + 10 bytes.
    std::memcpy(send_.data(), &target, sizeof(target));
    std::memcpy(send_.data() + sizeof(target), &messageId, sizeof(messageId));
    if (!payload.empty()) std::memcpy(send_.data() + kHeaderSize, payload.data(), payload.size());
    // Points into send_, so it stays valid only until the next Frame.
    return {send_.data(), kHeaderSize + payload.size()};
}

void krSteamLayer::Send(uint64_t steamId, int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                        lobby::SendType type)
{
    if (!platform_) return;
    const std::span<const uint8_t> packet = Frame(target, messageId, payload);
    if (!packet.empty()) platform_->SendP2PPacket(steamId, packet, type);
}

void krSteamLayer::SendP2PPacket(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                                 uint64_t steamId)
{
    Send(steamId, target, messageId, payload, lobby::SendType::Reliable);
}

void krSteamLayer::Broadcast(int32_t target, int32_t messageId, std::span<const uint8_t> payload,
                             lobby::SendType hostType, bool toHostToo)
{
    krSteamSession* session = Session();
    if (!session) return;
    const SessionIds& ids = IdsOf(*session);
    const uint64_t host = ids.sides.host;
    // A client's every broadcast goes to the host, reliably.
    if (!ids.sides.onHost)
    {
        // A client sends reliably even when hostType asks otherwise; Send itself returns early
        // without a platform.
        Send(host, target, messageId, payload, lobby::SendType::Reliable);
        return;
    }
    if (!platform_) return;
    // Framed once for every player.
    const std::span<const uint8_t> packet = Frame(target, messageId, payload);
    if (packet.empty()) return;
    // Sending runs no game code, so the players stay as they are meanwhile.
    platform_->SendP2PPacketToEach(toHostToo ? ids.players : ids.guests, packet, hostType);
}

void krSteamLayer::BroadcastP2PPacket(int32_t target, int32_t messageId, std::span<const uint8_t> payload)
{
    // Targets 0 and 1, the session root, reach the host as well, so the host's own root handles
    // what it broadcasts.
    Broadcast(target, messageId, payload, lobby::SendType::Reliable, target == 0 || target == 1);
}

void krSteamLayer::BroadcastP2PPacketUnreliable(int32_t target, int32_t messageId,
                                                std::span<const uint8_t> payload)
{
    Broadcast(target, messageId, payload, lobby::SendType::UnreliableNoDelay, false);
}

void SteamRunCallbacks()
{
    if (activeSteamLayer) activeSteamLayer->RunCallbacks();
}

uint64_t GetLocalSteamID()
{
    return activeSteamLayer ? activeSteamLayer->GetLocalSteamID() : 0;
}

void SendP2PPacket(uint64_t steamId, int32_t target, int32_t messageId, std::span<const uint8_t> payload)
{
    if (activeSteamLayer) activeSteamLayer->SendP2PPacket(target, messageId, payload, steamId);
}

void BroadcastP2PPacket(int32_t target, int32_t messageId, std::span<const uint8_t> payload)
{
    if (activeSteamLayer) activeSteamLayer->BroadcastP2PPacket(target, messageId, payload);
}

void BroadcastP2PPacketUnreliable(int32_t target, int32_t messageId, std::span<const uint8_t> payload)
{
    if (activeSteamLayer) activeSteamLayer->BroadcastP2PPacketUnreliable(target, messageId, payload);
}
