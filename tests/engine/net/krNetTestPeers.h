#pragma once
// Peers of a Steam session in one process: each has a loopback platform on a
// shared hub, a Steam layer, a session scene with probe entities and a probe
// root, and a script state whose events the tests read; its host and player
// ids are counted fields, as the game root's are. Header-only.
#include "engine/core/base/krClass.h"
#include "engine/net/krDeliveryGate.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krSessionField.h"
#include "engine/net/krSteamLayer.h"
#include "engine/net/krSteamScripts.h"
#include "engine/net/krSteamSession.h"
#include "platform/lobby/LoopbackLobbyHub.h"
#include "platform/lobby/LoopbackLobbyPlatform.h"
#include "tests/support/krSceneTestEntity.h"

#include <lua5.1/lua.hpp>

#include <array>
#include <memory>
#include <string>
#include <vector>

// Per-step state the host replicates (a car's), a report both ways, and a
// message that never travels.
using NetTestStateBytes = std::array<uint8_t, 76>;
KR_MESSAGE_CLASS(NetTestState, NetTestStateBytes)
KR_MESSAGE_CLASS(NetTestReport, uint8_t)
KR_MESSAGE_CLASS(NetTestLocal, int32_t)

inline void DeclareNetTestRules()
{
    const krDeliveryRule rules[] = {
        {NetTestState::ClassId, 76, 76, krDeliveryHostToClient, true},
        {NetTestReport::ClassId, 1, 1, krDeliveryHostToClient | krDeliveryClientToHost, true},
    };
    DeclareDeliveryRules(rules);
}

// Records what reaches it: message, size, pair and the first payload byte.
class NetProbe : public krMessageReceiver
{
    KR_CLASS(NetProbe, krMessageReceiver)
public:
    struct Heard
    {
        int32_t messageId;
        int32_t size;
        int32_t connection1;
        int32_t connection2;
        uint8_t first;
        bool operator==(const Heard&) const = default;
    };
    static void DeclareMessages(krMessageDeclarer<NetProbe>& messages)
    {
        messages.Handle<NetTestState, &NetProbe::On<NetTestState>>();
        messages.Handle<NetTestReport, &NetProbe::On<NetTestReport>>();
        messages.Handle<NetTestLocal, &NetProbe::On<NetTestLocal>>();
    }
    template <class M> void On(void* data, int32_t size, int32_t connection1, int32_t connection2)
    {
        heard.push_back({M::ClassId, size, connection1, connection2,
                         size > 0 ? *static_cast<uint8_t*>(data) : uint8_t(0)});
    }
    std::vector<Heard> heard;
};

// A script state for the layer's events; errors are kept, not printed.
class NetTestScripts : public krSteamScripts
{
public:
    NetTestScripts() : state_(luaL_newstate()) { luaL_openlibs(state_); }
    ~NetTestScripts() override { lua_close(state_); }
    lua_State* GetState() override { return state_; }
    bool Call(int arguments) override
    {
        if (lua_pcall(state_, arguments, 0, 0) == 0) return true;
        errors.emplace_back(lua_tostring(state_, -1));
        lua_pop(state_, 1);
        return false;
    }
    void RunLine(std::string_view text) override
    {
        if (luaL_loadbuffer(state_, text.data(), text.size(), "line") == 0)
            Call(0);
        else
        {
            errors.emplace_back(lua_tostring(state_, -1));
            lua_pop(state_, 1);
        }
    }
    void Run(const char* text) { RunLine(text); }
    std::string Global(const char* name)
    {
        lua_getglobal(state_, name);
        std::string value = lua_isstring(state_, -1) ? lua_tostring(state_, -1) : "";
        lua_pop(state_, 1);
        return value;
    }
    std::vector<std::string> errors;

private:
    lua_State* state_;
};

class NetTestPeer : public krSteamSession
{
public:
    NetTestPeer(lobby::LoopbackLobbyHub& hub, uint64_t id)
    {
        DeclareNetTestRules();
        auto owned = std::make_unique<lobby::LoopbackLobbyPlatform>(hub, id);
        platform = owned.get();
        CountIdChanges();
        layer.SetSession(this);
        layer.Start(std::move(owned), &scripts);
        scene.SetSceneReceiver(&root);
    }

    uint64_t GetLocalSteamId() const override { return platform->GetSteamID(); }
    uint64_t GetHostSteamId() const override { return host; }
    size_t GetPlayerCount() const override { return players.Get().size(); }
    uint64_t GetPlayerSteamId(size_t index) const override { return players.Get()[index]; }
    krMessageReceiver* GetSessionRoot() override { return &root; }
    krScene* GetGameScene() override { return withScene ? &scene : nullptr; }

    // An entity under a fixed id, as replicated entities have.
    NetProbe& AddEntity(int32_t id)
    {
        auto* entity = krAddToScene(scene, std::make_unique<NetProbe>(), id);
        return *entity;
    }
    uint64_t Id() const { return platform->GetSteamID(); }

    NetTestScripts scripts;
    lobby::LoopbackLobbyPlatform* platform;
    krSteamLayer layer;
    krNetScene scene;
    NetProbe root;
    krSessionField<uint64_t> host;
    krSessionField<std::vector<uint64_t>> players;
    // Counted, as the layer keeps the scene while no counted field changes.
    krSessionField<bool> withScene = true;
};

// A host and clients that all know the host and the players.
struct NetTestSession
{
    explicit NetTestSession(std::vector<uint64_t> ids)
    {
        for (const uint64_t id : ids)
            peers.push_back(std::make_unique<NetTestPeer>(hub, id));
        for (auto& peer : peers)
        {
            peer->host = peers[0]->Id();
            std::vector<uint64_t> players;
            for (auto& other : peers)
                players.push_back(other->Id());
            peer->players = players;
        }
    }
    NetTestPeer& Host() { return *peers[0]; }
    NetTestPeer& Client(size_t n) { return *peers[n + 1]; }
    void PumpAll()
    {
        for (auto& peer : peers)
            peer->layer.PumpP2PPackets();
    }

    lobby::LoopbackLobbyHub hub;
    std::vector<std::unique_ptr<NetTestPeer>> peers;
};
