#pragma once
// A running game for tests of the lower rungs: no players, world or session,
// only the game options the test sets. It is the running game while it lives.
#include "game/base/krGameOptions.h"
#include "game/base/krRunningGame.h"

class TestRunningGame : public krNoRunningGame
{
public:
    TestRunningGame() : previous_(SetRunningGame(this)) {}
    ~TestRunningGame() override { SetRunningGame(previous_); }
    TestRunningGame(const TestRunningGame&) = delete;
    TestRunningGame& operator=(const TestRunningGame&) = delete;

    krGameOptions* GetGameOptions() const override { return &options; }

    mutable krGameOptions options;

private:
    krRunningGame* previous_;
};
