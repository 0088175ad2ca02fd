/*
 * Connects a networked scene to its transport. Incoming packets are routed by target id to the
 * scene's own receiver or to an entity. Outgoing sends go to the bound server manager or client
 * connection, and are dropped when none is bound. Binding works both ways, so the manager and the
 * client connection can reach the scene back.
 */
#include "engine/net/krNetScene.h"

#include "engine/core/base/krClass.h"
#include "engine/net/krNetClientConnection.h"
#include "engine/net/krNetConnectionManager.h"

uint32_t krNetScene::NextId()
{
    const uint32_t id = nextEntityId_++;
    // After the counter wraps past its largest value, 0 is skipped and counting resumes at 1.
    if (nextEntityId_ == 0) nextEntityId_ = 1;
    return id;
}

void krNetScene::SetConnectionManager(krNetConnectionManager* manager)
{
    manager_ = manager;
    if (manager) manager->SetScene(this);
}

krMessageReceiver* krNetScene::FindTarget(int32_t id) const
{
    return id == ownId_ ? GetSceneReceiver() : GetEntity(id);
}

int32_t krNetScene::DeliverMessage(int32_t target, int32_t messageId, void* payload, int32_t size,
                                   int32_t connection1, int32_t connection2)
{
    krMessageReceiver* receiver = FindTarget(target);
    // With no receiver for the target, the message is dropped and 0 is returned.
    return receiver ? receiver->HandleMessage(messageId, payload, size, connection1, connection2) : 0;
}

void krNetScene::SendReliable(int32_t connection1, int32_t connection2, int32_t target, int32_t messageId,
                              std::span<const uint8_t> payload)
{
    // The connection pair comes first here but last in the manager's call.
    if (manager_) manager_->SendReliable(target, messageId, payload, connection1, connection2);
}

void krNetScene::SendUnreliable(int32_t connection1, int32_t connection2, int32_t target, int32_t messageId,
                                std::span<const uint8_t> payload)
{
    if (manager_) manager_->SendUnreliable(target, messageId, payload, connection1, connection2);
}

void krNetClientScene::SetConnection(krNetClientConnection* connection)
{
    connection_ = connection;
    if (connection) connection->scene = this;
}

void krNetClientScene::Send(int32_t target, int32_t messageId, std::span<const uint8_t> payload)
{
    if (connection_) connection_->Send(target, messageId, payload);
}
