#pragma once
// The relay node the mission benchmarks fire and read: it passes each firing
// on to its links, as the relay kinds do.
#include "engine/net/krNetConnectionManager.h"
#include "engine/net/krNetScene.h"
#include "game/base/krRunningGame.h"
#include "game/missions/krTrigger.h"

class BenchRelay : public krTrigger
{
    KR_CLASS(BenchRelay, krTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<BenchRelay>& messages)
    {
        messages.Handle<krTriggerMessage, &BenchRelay::OnTriggerMessage>();
    }
    void OnTriggerMessage(int32_t* instigator)
    {
        ++fired;
        if (enabled) FireFrom(*instigator, false);
    }
    int64_t fired = 0;
};

// A single-player game: every node fires.
class BenchGame : public krNoRunningGame
{
public:
    bool IsSinglePlayer() const override { return true; }
    bool OwnsGame() const override { return true; }
};
