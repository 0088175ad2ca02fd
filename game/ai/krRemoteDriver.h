#pragma once
// The driver of another player's car in a networked game: the car moves by
// the state its owner sends, so this driver only exists, can be enabled and
// disabled, and leaves when the game is reset.
#include "game/ai/krDriver.h"

class krRemoteDriver : public krDriver
{
    KR_CLASS(krRemoteDriver, krDriver)
public:
    // Into the running game's session scene under the id, or under the
    // scene's next id for 0; false when it could not join.
    bool Activate(int32_t id) { return JoinGameScene(id); }
};
