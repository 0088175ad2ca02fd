#pragma once
// A game root as the session tests drive it: its own engine, a script host
// that holds its script functions, what it sends over Steam and the direct
// connections recorded, a game house of its own holding the root and bound to
// the host, and the script host, Steam user and variables back as they were
// afterwards.
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krVariables.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krSteamLayer.h"
#include "engine/runtime/krEngine.h"
#include "game/root/context/krGameHouse.h"
#include "game/root/context/krGameRoot.h"
#include "game/root/layer/krGameLayer.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krGameWorldMakers.h"
#include "tests/support/krSessionStandInRecorders.h"

#include <memory>
#include <string>
#include <vector>

class RootRig
{
public:
    explicit RootRig(std::unique_ptr<krNetConnectionManager> server = nullptr,
                     std::unique_ptr<krNetClientConnection> client = nullptr)
    {
        scriptHost = &host;
        house.BindScripts(host);
        root = &house.TakeRoot(std::make_unique<krGameRoot>(std::move(server), std::move(client), engine));
        // References the tests keep to records stay valid.
        root->playerSetups.reserve(16);
    }
    ~RootRig()
    {
        house.DeleteRoot();
        scriptHost = previousHost_;
        krVariables = savedVariables_;
    }
    RootRig(const RootRig&) = delete;
    RootRig& operator=(const RootRig&) = delete;

    // A Steam session: the host's id and this machine's, which the platform
    // reports as well.
    void Steam(uint64_t hostId, uint64_t localId)
    {
        root->hostId = hostId;
        root->localPlayerId = localId;
        steam.localId = localId;
    }
    krPlayerSetup& AddPlayer(uint64_t steamId, float progress)
    {
        krPlayerSetup& setup = root->playerSetups.emplace_back(DefaultPlayerSetup());
        setup.playerId = steamId;
        setup.loadProgress = progress;
        return setup;
    }
    // A game layer that reports itself loaded or not.
    void StartLayer(bool loaded)
    {
        root->gameLayer = std::make_unique<krGameLayer>(root, krString(u"Maps\\World.KRW"),
                                                        krString(u"Scripts\\Race.krScript"), false);
        root->gameLayer->Loaded = loaded;
    }
    // The script function's answer.
    bool Ask(const std::string& function)
    {
        host.RunUtf8(0, ("answer = " + function + "()").c_str());
        lua_State* state = host.GetState();
        lua_getglobal(state, "answer");
        const bool answer = lua_toboolean(state, -1) != 0;
        lua_pop(state, 1);
        return answer;
    }
    int32_t Deliver(int32_t messageId, std::vector<uint8_t> payload, int32_t connection1 = 0,
                    int32_t connection2 = 0)
    {
        return root->HandleMessage(messageId, payload.empty() ? nullptr : payload.data(),
                                   int32_t(payload.size()), connection1, connection2);
    }

private:
    krPropertyTable savedVariables_ = krVariables;
    krLuaHost* previousHost_ = scriptHost;

public:
    ConsoleCapture console{1};
    krLuaHost host{size_t(4) << 20};
    krEngine engine;
    SteamSendRecorder steam;
    SessionCallRecorder calls;
    krGameHouse house;
    // The house's root.
    krGameRoot* root = nullptr;
};
