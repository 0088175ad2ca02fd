/*
 * Each query checks Context() and then reads a field of the game context or calls one of its
 * predicates. The peer-role answers follow the context's own rules over hostId, localPlayerId and
 * its direct connections. PlayRecordingBack and SetClientScriptDepth are the only methods here
 * that change the context.
 */
#pragma once
// The session's answers (krGameSession) as a game context gives them: the
// kind of game, the players' records and ids, the server, the replay and the
// client script depth. Base gives Context() and Layer(), null while there is
// none; every answer is then that of no game.
#include "game/root/context/krContextAnswersBase.h"
#include "game/root/replay/krReplay.h"
#include "game/root/replay/krReplayRecorder.h"

#include <array>
#include <cstdint>
#include <vector>

template <class Base> class krContextSessionAnswers : public Base
{
public:
    std::vector<krPlayerSetup>* GetPlayerSetups() const override
    {
        // Edit() hands back the records' vector as a mutable vector, which callers receive by
        // pointer into the context.
        return this->Context() ? &this->Context()->playerSetups.Edit() : nullptr;
    }
    uint64_t GetLocalSteamId() const override
    {
        return this->Context() ? this->Context()->localPlayerId.Get() : 0;
    }
    uint64_t GetOwnPlayerId() const override { return this->Context() ? this->Context()->OwnPlayerId() : 0; }
    uint64_t GetHostSteamId() const override { return this->Context() ? this->Context()->hostId.Get() : 0; }
    const std::array<int32_t, 16>* GetPlayerSettings(int32_t player) const override
    {
        // player is checked for negative before the size_t conversion, so -1 yields null rather
        // than wrapping around. Each valid index selects one local player's 16-value record.
        if (!this->Context() || player < 0 || size_t(player) >= this->Context()->playerSettings.size())
            return nullptr;
        return &this->Context()->playerSettings[size_t(player)];
    }
    std::vector<int32_t> GetPlayerRecordCars() const override
    {
        // The result is a fresh vector of each record's car id, in record order. It is empty, not
        // null, when there is no context or no records.
        std::vector<int32_t> cars;
        if (this->Context())
            for (const krPlayerSetup& record : this->Context()->playerSetups.Get())
                cars.push_back(record.carEntityId);
        return cars;
    }
    bool IsSinglePlayer() const override { return this->Context() && this->Context()->IsSinglePlayer(); }
    bool OwnsGame() const override { return this->Context() && this->Context()->OwnsGame(); }
    bool IsClient() const override { return this->Context() && this->Context()->IsClient(); }
    bool IsServer() const override { return this->Context() && this->Context()->IsServer(); }
    // A nonzero host id alone marks a Steam session, whatever direct connections exist.
    bool IsSteamSession() const override { return this->Context() && this->Context()->hostId != 0; }
    bool IsPlayingReplay() const override
    {
        return this->Context() && this->Context()->replayPlayer != nullptr;
    }
    krReplay* GetReplayPlayer() const override
    {
        return this->Context() ? this->Context()->replayPlayer : nullptr;
    }
    krNetConnectionManager* GetNetServer() const override
    {
        return this->Context() ? this->Context()->udpServer.get() : nullptr;
    }
    krFiringRecorder* GetReplayRecorder() const override
    {
        return this->Context() ? this->Context()->replayRecorder : nullptr;
    }
    void PlayRecordingBack() override
    {
        krGameContext* context = this->Context();
        if (!context || !context->replayRecorder) return;
        // Finish() may return null, and then nothing more happens. Otherwise the finished replay
        // is set not to loop at its end.
        if (krReplay* replay = context->replayRecorder->Finish()) replay->LoopAtEnd = false;
    }
    int32_t GetClientScriptDepth() const override
    {
        return this->Context() ? this->Context()->clientScriptDepth : 0;
    }
    void SetClientScriptDepth(int32_t depth) override
    {
        // Without a context the depth is dropped, and GetClientScriptDepth keeps answering 0.
        if (this->Context()) this->Context()->clientScriptDepth = depth;
    }
};
