#pragma once
// The running game's session: which peer this is, its players in the game's
// order, the direct session it hosts and the replay being played or recorded.
// Without a game every question has the answer of no game.
#include "engine/net/krReplicationLink.h"

#include <array>
#include <cstdint>
#include <vector>

class krFiringRecorder;
class krReplication;
class krNetConnectionManager;
class krReplay;
struct krPlayerSetup;

class krGameSession
{
public:
    virtual ~krGameSession() = default;

    virtual bool IsSinglePlayer() const = 0;
    // This peer runs the mission.
    virtual bool OwnsGame() const = 0;
    virtual bool IsClient() const = 0;
    virtual bool IsServer() const = 0;
    // A Steam session (whichever peer this is).
    virtual bool IsSteamSession() const { return false; }
    // The session's kind: a lobby (a Steam session), a direct one (this peer
    // serves or is a client), or none. Asked by the replication service and
    // by nothing else: gameplay sends through the service.
    krSessionKind GetSessionKind() const
    {
        if (IsSteamSession()) return krSessionKind::Lobby;
        return IsServer() || IsClient() ? krSessionKind::Direct : krSessionKind::None;
    }
    // How records reach the other machines of the session, and who sent one.
    virtual const krReplication& Replication() const;
    // This peer's own Steam user; 0 without Steam or without a game.
    virtual uint64_t GetLocalSteamId() const { return 0; }
    // The id the players of this peer have in the session's records and
    // cars' seats: the Steam user in a Steam session, the connection's id on
    // a direct client, 0 on a direct server (its own players have no
    // connection) and without a session.
    virtual uint64_t GetOwnPlayerId() const { return GetLocalSteamId(); }
    // The Steam user who hosts the game; 0 without Steam or without a game.
    virtual uint64_t GetHostSteamId() const { return 0; }
    // The players of the session in the game's order; null without a game.
    virtual std::vector<krPlayerSetup>* GetPlayerSetups() const { return nullptr; }
    // The game's settings record of the player (64 bytes); null without a game
    // or for a player out of range.
    virtual const std::array<int32_t, 16>* GetPlayerSettings(int32_t /*player*/) const { return nullptr; }
    // The car entity id of each player record of the game, in order (0 for a
    // record without a car); empty without a game.
    virtual std::vector<int32_t> GetPlayerRecordCars() const { return {}; }
    // The connections of the direct session this peer hosts; null otherwise.
    virtual krNetConnectionManager* GetNetServer() const { return nullptr; }
    // A replay is being played back.
    virtual bool IsPlayingReplay() const { return false; }
    // The replay being played back; null when none is.
    virtual krReplay* GetReplayPlayer() const { return nullptr; }
    // The recorder of the replay being recorded; null when none is.
    virtual krFiringRecorder* GetReplayRecorder() const { return nullptr; }
    // Ends the recording and plays it back once; nothing when none runs.
    virtual void PlayRecordingBack() {}
    // How deep client scripts run: raised by the scripts' PushClientScript and
    // lowered by PopClientScript, without bounds; above 0 every peer fires
    // mission links and nothing is replicated. 0 without a game, which keeps
    // no depth.
    virtual int32_t GetClientScriptDepth() const { return 0; }
    virtual void SetClientScriptDepth(int32_t /*depth*/) {}
};
