#pragma once
// Stand-ins for the networked scenes and the direct-session connections until
// the network session is built: scenes that hand out entity ids from a counter
// their owner may set, with the receiver that stands for the scene itself, and
// connections whose polls only tell the watcher. Delete when the network
// session lands.
#include "engine/core/scene/krScene.h"

#include <functional>
#include <string_view>

class krNetConnectionManager;
class krNetClientConnection;
class krShaderParams;

// The scene of a hosted direct session, and of a single-player game. Messages
// addressed to its own receiver's id go to the receiver that stands for it.
class krNetScene : public krScene
{
public:
    krNetScene() : krNetScene(0) {}

    // The id the next entity gets (when it is free), then one more.
    uint32_t NextId() override;
    uint32_t GetNextEntityId() const { return nextEntityId_; }
    void SetNextEntityId(uint32_t id) { nextEntityId_ = id; }

    // Binds the scene and the manager to each other.
    void SetConnectionManager(krNetConnectionManager* manager);
    krNetConnectionManager* GetConnectionManager() const { return manager_; }

    // Where a message for the id goes: the own receiver for the scene's own id.
    krMessageReceiver* FindTarget(int32_t id) const;

    // The world's shader parameters while a level runs; not owned.
    krShaderParams* worldParams = nullptr;

protected:
    explicit krNetScene(int32_t ownId) : krScene(kFirstEntityId), ownId_(ownId) {}

private:
    static constexpr uint32_t kFirstEntityId = 3;
    uint32_t nextEntityId_ = kFirstEntityId;
    int32_t ownId_;
    krNetConnectionManager* manager_ = nullptr;
};

// The scene of a joined direct session; its own receiver's id is 1.
class krNetClientScene : public krNetScene
{
public:
    krNetClientScene() : krNetScene(1) {}

    void SetConnection(krNetClientConnection* connection);
    krNetClientConnection* GetConnection() const { return connection_; }

private:
    krNetClientConnection* connection_ = nullptr;
};

// The server side of a hosted direct session.
class krNetConnectionManager
{
public:
    void Poll(float dt, bool flag);
    krNetScene* scene = nullptr;
};

// The client side of a joined direct session.
class krNetClientConnection
{
public:
    void Poll(float dt, bool flag);
    krNetClientScene* scene = nullptr;
};

// Hears each poll: "server" or "client", the time step and the flag. An empty
// watcher (the default) hears nothing.
using krNetPollWatcher = std::function<void(std::string_view side, float dt, bool flag)>;
void SetNetPollWatcher(krNetPollWatcher watcher);
