#pragma once
// The worlds the lobby checklist runs in: the loopback hub, and the lobby
// service in this process with LAN platforms on real sockets (127.0.0.1, a
// free port). Settle moves everything sent so far to where it goes, so a test
// reads the same on both.
#include "platform/lobby/LanLobbyPlatform.h"
#include "platform/lobby/LobbyServerAddress.h"
#include "platform/lobby/LoopbackLobbyHub.h"
#include "platform/lobby/LoopbackLobbyPlatform.h"
#include "platform/lobbyservice/LobbyServer.h"
#include "tests/support/krLobbySettle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lobbytest
{

using lobby::LobbyPlatform;

class World
{
public:
    virtual ~World() = default;
    // A started user; null when it did not start.
    virtual std::unique_ptr<LobbyPlatform> NewUser() = 0;
    virtual void Settle(const std::vector<std::unique_ptr<LobbyPlatform>>& users) = 0;
};

class LoopbackWorld final : public World
{
public:
    std::unique_ptr<LobbyPlatform> NewUser() override
    {
        auto user = std::make_unique<lobby::LoopbackLobbyPlatform>(hub);
        return user->Start() ? std::move(user) : nullptr;
    }
    void Settle(const std::vector<std::unique_ptr<LobbyPlatform>>&) override {}
    lobby::LoopbackLobbyHub hub;
};

class LanWorld final : public World
{
public:
    LanWorld()
        : server(net::SystemSockets(), [lines = lines](std::string_view line) { lines->emplace_back(line); })
    {
        server.Listen({net::kLoopbackIp, 0});
        address = lobby::FormatLobbyServerAddress(server.ListenAddress());
    }
    std::unique_ptr<LobbyPlatform> NewUser() override
    {
        auto user = std::make_unique<lobby::LanLobbyPlatform>(address, net::SystemSockets(),
                                                              [lines = lines](std::string_view line)
                                                              { lines->emplace_back(line); });
        user->SetStartStep([this] { server.Pump(); });
        return user->Start() ? std::move(user) : nullptr;
    }
    void Settle(const std::vector<std::unique_ptr<LobbyPlatform>>& users) override
    {
        const auto pollUsers = [&]
        {
            for (const auto& user : users)
                if (auto* lan = dynamic_cast<lobby::LanLobbyPlatform*>(user.get())) lan->Poll();
        };
        EXPECT_TRUE(SettleLobbyService(server, pollUsers)) << "the traffic never stopped";
    }
    // Outlives the world: its platforms may still speak when it has gone.
    std::shared_ptr<std::vector<std::string>> lines = std::make_shared<std::vector<std::string>>();
    lobby::LobbyServer server;
    std::string address;
};

inline std::unique_ptr<World> MakeWorld(std::string_view backend)
{
    if (backend == "lan") return std::make_unique<LanWorld>();
    return std::make_unique<LoopbackWorld>();
}

// Hears every event of a platform, in order.
struct EventLog
{
    explicit EventLog(LobbyPlatform& platform)
    {
        using namespace lobby;
        for (const EventId id :
             {kLobbyCreated, kLobbyEnter, kLobbyKicked, kLobbyDataUpdate, kPersonaStateChange,
              kGameLobbyJoinRequested, kLobbyChatUpdate, kLobbyChatMsg, kLobbyMatchList, kLobbyGameCreated,
              kP2PSessionRequest, kP2PSessionConnectFail})
            platform.RegisterCallback(id, [this](const Event& event) { events.push_back(event); });
    }
    size_t Count(lobby::EventId id) const
    {
        size_t count = 0;
        for (const lobby::Event& event : events)
            count += event.id == id ? 1 : 0;
        return count;
    }
    std::vector<lobby::Event> events;
};

inline std::vector<uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

using Received = std::vector<std::pair<uint64_t, std::string>>;

// The packets a pass reads, as text, with their senders.
inline Received ReadPass(LobbyPlatform& platform)
{
    Received read;
    std::vector<uint8_t> buffer(64);
    lobby::ReceivedPacket packet;
    while (platform.ReadP2PPacket(buffer, packet))
        read.emplace_back(packet.sender,
                          std::string(buffer.begin(),
                                      buffer.begin() + std::ptrdiff_t(std::min<size_t>(packet.length, 64))));
    return read;
}

// Users of one world with their event logs.
struct Peers
{
    Peers(World& world, int count) : world(world)
    {
        for (int i = 0; i < count; ++i)
        {
            users.push_back(world.NewUser());
            if (!users.back()) return;
            logs.push_back(std::make_unique<EventLog>(*users.back()));
        }
        Settle();
    }
    bool Started() const { return !users.empty() && users.back() != nullptr; }
    void Settle() { world.Settle(users); }
    void RunAll()
    {
        Settle();
        for (auto& user : users)
            if (user) user->RunCallbacks();
    }
    // Every user in one new lobby of the first; the logs start over.
    uint64_t MeetInLobby()
    {
        users[0]->CreateLobby(2, int32_t(users.size()));
        RunAll();
        const uint64_t lobby = logs[0]->events.empty() ? 0 : logs[0]->events[0].lobby;
        for (size_t i = 1; i < users.size(); ++i)
            users[i]->JoinLobby(lobby);
        RunAll();
        for (auto& log : logs)
            log->events.clear();
        return lobby;
    }
    World& world;
    std::vector<std::unique_ptr<LobbyPlatform>> users;
    std::vector<std::unique_ptr<EventLog>> logs;
};

} // namespace lobbytest
