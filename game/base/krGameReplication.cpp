#include "game/base/krGameReplication.h"

#include "game/base/krGameSession.h"
#include "game/base/krRunningGame.h"

krReplicationLink* krGameReplication::SessionLink() const
{
    switch (game_.GetSessionKind())
    {
    case krSessionKind::Lobby:
        return &lobby_;
    case krSessionKind::Direct:
        // The scene is looked up at every send: sessions replace it.
        direct_.Bind(game_.GetScene(), game_.GetNetServer());
        return &direct_;
    case krSessionKind::None:
        break;
    }
    return nullptr;
}

bool krGameReplication::RunsTheGame() const
{
    return game_.IsServer() || game_.OwnsGame();
}

namespace
{
// A session of no game: nothing leaves, nothing is known.
class krNoReplicationSession : public krReplicationSession
{
public:
    krReplicationLink* SessionLink() const override { return nullptr; }
    bool RunsTheGame() const override { return false; }
};
} // namespace

const krReplication& krGameSession::Replication() const
{
    static krNoReplicationSession none;
    static const krReplication service{none};
    return service;
}
