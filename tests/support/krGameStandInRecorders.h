#pragma once
// Recorders of what the game's stand-ins are asked while the recorder lives,
// as in krStandInRecorders.h. Header-only, so that only the test programs that
// use them link the game.
#include "engine/net/krNetSessionStandIn.h"
#include "game/characters/krAnimatedDriverStandIn.h"
#include "game/fx/krNewLightingStandIn.h"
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

// What the driver figures were told, oldest first: updates, launches, weapon
// animations and the human driver's input passed on to them.
class DriverFigureRecorder : StandInRecorder
{
public:
    DriverFigureRecorder()
    {
        SetDriverPostUpdateWatcher([this](const krAnimatedDriver&, const krStepData& step)
                                   { postUpdates.push_back(step); });
        SetDriverLaunchWatcher([this](const krAnimatedDriver&, const krMatrix34& transform)
                               { launches.push_back(transform); });
        SetDriverWeaponWatcher([this](const krAnimatedDriver&, int32_t index) { weapons.push_back(index); });
        SetDriverInputWatcher([this](const krAnimatedDriver&, const krHumanInputData& input)
                              { inputs.push_back(input); });
    }
    ~DriverFigureRecorder()
    {
        SetDriverPostUpdateWatcher(nullptr);
        SetDriverLaunchWatcher(nullptr);
        SetDriverWeaponWatcher(nullptr);
        SetDriverInputWatcher(nullptr);
    }

    std::vector<krStepData> postUpdates;
    std::vector<krMatrix34> launches;
    std::vector<int32_t> weapons;
    std::vector<krHumanInputData> inputs;
};
