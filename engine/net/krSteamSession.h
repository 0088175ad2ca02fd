#pragma once
// What the Steam layer asks of the running game: the local and the host Steam
// ids, the players' ids (on the host its own among them), the receiver that
// answers for the game as a whole and the scene whose entities packets
// address. A session that keeps its ids and what its game scene depends on in
// counted fields (krSessionField) and says so is read once and again only
// after a change of any counted field; one that does not is asked afresh for
// every packet and send. The game root answers for the program; tests give a
// layer a session of their own.
#include <cstddef>
#include <cstdint>

class krMessageReceiver;
class krScene;

class krSteamSession
{
public:
    virtual ~krSteamSession() = default;
    virtual uint64_t GetLocalSteamId() const = 0;
    // 0 while the session does not run over Steam.
    virtual uint64_t GetHostSteamId() const = 0;
    virtual size_t GetPlayerCount() const = 0;
    virtual uint64_t GetPlayerSteamId(size_t index) const = 0;
    // Receives what is addressed to targets 0 and 1.
    virtual krMessageReceiver* GetSessionRoot() = 0;
    // The game layer's scene; null while no level runs.
    virtual krScene* GetGameScene() = 0;

    // Whether every change of the local, host and player ids and of the game
    // scene moves the counter of SessionIdChanges.
    bool CountsIdChanges() const { return countsIdChanges_; }

protected:
    // Said by a session whose ids all live in counted fields.
    void CountIdChanges() { countsIdChanges_ = true; }

private:
    bool countsIdChanges_ = false;
};

// The program's session, which layers without their own use; null while no
// game exists.
void SetProgramSteamSession(krSteamSession* session);
krSteamSession* GetProgramSteamSession();
