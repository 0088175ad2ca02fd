/*
 * Implements a running game's replication session. SessionLink picks the lobby link or the direct
 * link from the game's session kind. The lobby session answers Steam ids and players from the
 * game's own records. A game session that does not override Replication gets one shared service
 * that sends nothing.
 */
#include "game/base/krGameReplication.h"

#include "engine/net/krNetScene.h"
#include "game/base/krGameSession.h"
#include "game/base/krRunningGame.h"
#include "game/base/records/krPlayerSetup.h"

krReplicationLink* krGameReplication::SessionLink() const
{
    switch (game_.GetSessionKind())
    {
    case krSessionKind::Lobby:
        // The lobby link was built over lobbySession_, which reads the game's records.
        return &lobby_;
    case krSessionKind::Direct:
        // The scene is looked up at every send: sessions replace it.
        direct_.Bind(game_.GetScene(), game_.GetNetServer());
        return &direct_;
    case krSessionKind::None:
        break;
    }
    // With no session there is no link, so nothing is sent.
    return nullptr;
}

uint64_t krGameLobbySession::GetLocalSteamId() const
{
    return game_.GetLocalSteamId();
}

uint64_t krGameLobbySession::GetHostSteamId() const
{
    return game_.GetHostSteamId();
}

size_t krGameLobbySession::GetPlayerCount() const
{
    const std::vector<krPlayerSetup>* setups = game_.GetPlayerSetups();
    // No records means no players.
    return setups ? setups->size() : 0;
}

uint64_t krGameLobbySession::GetPlayerSteamId(size_t index) const
{
    const std::vector<krPlayerSetup>* setups = game_.GetPlayerSetups();
    // An index past the records, or no records at all, gives id 0.
    return setups && index < setups->size() ? (*setups)[index].playerId : 0;
}

krScene* krGameLobbySession::GetGameScene()
{
    return game_.GetScene();
}

bool krGameReplication::RunsTheGame() const
{
    // A server, or the peer that owns the mission, runs the game.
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
    // Both statics are made on the first call and shared by every caller. The service refers to
    // none, so none is declared first and is built first.
    static krNoReplicationSession none;
    static const krReplication service{none};
    return service;
}
