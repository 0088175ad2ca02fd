#pragma once
// The driver of another player's car in a networked game: the car moves by
// the state its owner sends, so this driver only exists, can be enabled and
// disabled, and leaves when the game is reset.
#include "game/ai/krDriver.h"

class krRemoteDriver : public krDriver
{
    KR_CLASS(krRemoteDriver, krDriver)
public:
    using krDriver::krDriver;

    // Into the game's session scene under the id, or under the scene's next
    // id for 0; null when it could not join, and it then stays in `made`.
    static krRemoteDriver* Activate(std::unique_ptr<krRemoteDriver>&& made, int32_t id,
                                    const krRunningGame& game)
    {
        return JoinGameScene(std::move(made), id, game);
    }
};
