#pragma once
// The networked scenes: entity containers bound to one connection object,
// which send engine messages over it and hand what arrives from it to the
// right receiver. Entity ids start at 3: 0 and 1 stand for the scenes' own
// receivers (the game root), which peers address as the host's (0, on
// krNetScene) and a client's (1, on krNetClientScene). Unbound, a krNetScene is
// the engine's plain concrete scene: deliveries work and sends go nowhere.
// Main thread only.
#include "engine/core/scene/krScene.h"

#include <cstdint>
#include <span>

class krNetConnectionManager;
class krNetClientConnection;
class krShaderParams;

class krNetScene : public krScene
{
public:
    static constexpr uint32_t kFirstEntityId = 3;

    krNetScene() : krNetScene(0) {}

    // The counter, then one more.
    uint32_t NextId() override;
    uint32_t GetNextEntityId() const { return nextEntityId_; }
    void SetNextEntityId(uint32_t id) { nextEntityId_ = id; }

    // Binds the scene and the manager to each other.
    void SetConnectionManager(krNetConnectionManager* manager);
    krNetConnectionManager* GetConnectionManager() const { return manager_; }

    // Where a message for the id goes: the own receiver for the scene's own
    // id, else the entity of that id; null when there is none.
    krMessageReceiver* FindTarget(int32_t id) const;
    // Hands the message to its target with the connection pair; 0 when
    // nothing has the id, else the receiver's result.
    int32_t DeliverMessage(int32_t target, int32_t messageId, void* payload, int32_t size,
                           int32_t connection1, int32_t connection2);

    // Through the bound manager: reliably to the connection of that pair,
    // and to every connection for the pair (0, 0).
    void SendReliable(int32_t connection1, int32_t connection2, int32_t target, int32_t messageId,
                      std::span<const uint8_t> payload);
    void BroadcastReliable(int32_t target, int32_t messageId, std::span<const uint8_t> payload)
    {
        SendReliable(0, 0, target, messageId, payload);
    }
    void SendUnreliable(int32_t connection1, int32_t connection2, int32_t target, int32_t messageId,
                        std::span<const uint8_t> payload);

    // The world's shader parameters while a level runs; not owned.
    krShaderParams* worldParams = nullptr;

protected:
    explicit krNetScene(int32_t ownId) : krScene(kFirstEntityId), ownId_(ownId) {}

private:
    uint32_t nextEntityId_ = kFirstEntityId;
    int32_t ownId_;
    krNetConnectionManager* manager_ = nullptr;
};

// The scene of a joined direct session: everything goes to the server, and
// what arrives comes from it (zero connection words). The session scene is
// always a krNetScene, so this one is one too, with its own id 1.
class krNetClientScene : public krNetScene
{
public:
    krNetClientScene() : krNetScene(1) {}

    void SetConnection(krNetClientConnection* connection);
    krNetClientConnection* GetConnection() const { return connection_; }
    // A message for the target to the server, at once; nothing while unbound.
    void Send(int32_t target, int32_t messageId, std::span<const uint8_t> payload);
    int32_t DeliverMessage(int32_t target, int32_t messageId, void* payload, int32_t size)
    {
        return krNetScene::DeliverMessage(target, messageId, payload, size, 0, 0);
    }

private:
    krNetClientConnection* connection_ = nullptr;
};
