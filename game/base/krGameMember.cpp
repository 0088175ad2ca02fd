/*
 * Finds the game that a receiver belongs to through its game-member interface, or the no-game
 * object otherwise.
 */
#include "game/base/krGameMember.h"

#include "engine/core/base/krMessageReceiver.h"
#include "game/base/krRunningGame.h"

krRunningGame& GameOf(const krMessageReceiver* receiver)
{
    const auto* member = dynamic_cast<const krGameMember*>(receiver);
    return member ? member->Game() : NoRunningGame();
}
