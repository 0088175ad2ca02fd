#include "engine/net/krNetSessionStandIn.h"

namespace
{
krNetPollWatcher& NetPollWatcher()
{
    static krNetPollWatcher watcher;
    return watcher;
}

void TellNetPoll(std::string_view side, float dt, bool flag)
{
    if (NetPollWatcher()) NetPollWatcher()(side, dt, flag);
}
} // namespace

uint32_t krNetScene::NextId()
{
    const uint32_t id = nextEntityId_++;
    if (nextEntityId_ == 0) nextEntityId_ = 1;
    return id;
}

void krNetScene::SetConnectionManager(krNetConnectionManager* manager)
{
    manager_ = manager;
    if (manager) manager->scene = this;
}

krMessageReceiver* krNetScene::FindTarget(int32_t id) const
{
    return id == ownId_ ? GetSceneReceiver() : GetEntity(id);
}

void krNetClientScene::SetConnection(krNetClientConnection* connection)
{
    connection_ = connection;
    if (connection) connection->scene = this;
}

void krNetConnectionManager::Poll(float dt, bool flag)
{
    TellNetPoll("server", dt, flag);
}

void krNetClientConnection::Poll(float dt, bool flag)
{
    TellNetPoll("client", dt, flag);
}

void SetNetPollWatcher(krNetPollWatcher watcher)
{
    NetPollWatcher() = std::move(watcher);
}
