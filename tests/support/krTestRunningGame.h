#pragma once
// A game for tests of the lower rungs: no players, world or session, only the
// game options the test sets and a current sky and effect cache of its own.
#include "game/base/krGameLookups.h"
#include "game/base/records/krGameOptions.h"
#include "game/base/krRunningGame.h"

class TestRunningGame : public krNoRunningGame
{
public:
    TestRunningGame() = default;
    TestRunningGame(const TestRunningGame&) = delete;
    TestRunningGame& operator=(const TestRunningGame&) = delete;

    krGameOptions* GetGameOptions() const override { return &options; }
    krGameLookups* GetLookups() const override { return &lookups; }

    mutable krGameOptions options;
    mutable krGameLookups lookups;
};
