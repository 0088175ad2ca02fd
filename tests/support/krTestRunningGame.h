#pragma once
// A game for tests of the lower rungs: no players, world or session, only the
// game options the test sets and a current sky and effect cache of its own.
#include "game/base/krGameFxSlots.h"
#include "game/base/krGameOptions.h"
#include "game/base/krRunningGame.h"

class TestRunningGame : public krNoRunningGame
{
public:
    TestRunningGame() = default;
    TestRunningGame(const TestRunningGame&) = delete;
    TestRunningGame& operator=(const TestRunningGame&) = delete;

    krGameOptions* GetGameOptions() const override { return &options; }
    krGameFxSlots* GetFxSlots() const override { return &fxSlots; }

    mutable krGameOptions options;
    mutable krGameFxSlots fxSlots;
};
