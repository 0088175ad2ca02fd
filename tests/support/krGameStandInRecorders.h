#pragma once
// Recorders of what the game's stand-ins are asked while the recorder lives,
// as in krStandInRecorders.h. Header-only, so that only the test programs that
// use them link the game.
#include "engine/net/krNetScene.h"
#include "game/root/layer/krGameLayer.h"
#include "tests/support/krStandInRecorders.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the game layer stand-in was asked: the call and its time step.
class GameLayerRecorder : StandInRecorder
{
public:
    GameLayerRecorder()
    {
        SetGameLayerWatcher([this](std::string_view call, float dt)
                            { calls.emplace_back(std::string(call), dt); });
    }
    ~GameLayerRecorder() { SetGameLayerWatcher(nullptr); }

    size_t Count(std::string_view call) const
    {
        return size_t(std::count_if(calls.begin(), calls.end(),
                                    [call](const auto& entry) { return entry.first == call; }));
    }

    std::vector<std::pair<std::string, float>> calls;
};
