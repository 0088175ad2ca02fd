#pragma once
// A member of a game given at once, for what takes its game from an owner.
#include "game/base/krGameMember.h"

class FixedGameMember : public krGameMember
{
public:
    explicit FixedGameMember(krRunningGame& game) : game_(game) {}
    krRunningGame& Game() const override { return game_; }

private:
    krRunningGame& game_;
};
