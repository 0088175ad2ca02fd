#pragma once
// Recorders of what the game's stand-ins are asked while the recorder lives,
// as in krStandInRecorders.h. Header-only, so that only the test programs that
// use them link the game.
#include "engine/net/krNetSessionStandIn.h"
#include "game/root/layer/krGameLayer.h"
#include "tests/support/krStandInRecorders.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The polls of the direct session's client connection: "client 0.500000 1", ...
class NetPollRecorder : StandInRecorder
{
public:
    NetPollRecorder()
    {
        SetNetPollWatcher(
            [this](std::string_view side, float dt, bool flag)
            { polls.push_back(std::string(side) + " " + std::to_string(dt) + " " + (flag ? "1" : "0")); });
    }
    ~NetPollRecorder() { SetNetPollWatcher(nullptr); }

    std::vector<std::string> polls;
};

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

