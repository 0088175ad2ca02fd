#pragma once
// Recorders of what the game's stand-ins are asked while the recorder lives,
// as in krStandInRecorders.h. Header-only, so that only the test programs that
// use them link the game.
#include "engine/net/krNetSessionStandIn.h"
#include "game/characters/krAnimatedDriverStandIn.h"
#include "game/fx/krNewLightingStandIn.h"
#include "game/missions/krMissionStandIn.h"
#include "game/missions/krPlayMusicStandIn.h"
#include "game/root/layer/krGameLayer.h"
#include "game/world/objects/krWorldRenderStandIn.h"
#include "tests/support/krStandInRecorders.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What the mission stand-in's objects heard, oldest first.
class MissionObjectRecorder : StandInRecorder
{
public:
    struct Heard
    {
        int32_t entityId;
        std::string message;
        int32_t value;
    };

    MissionObjectRecorder()
    {
        SetMissionObjectWatcher(
            [this](int32_t entityId, std::string_view message, int32_t value) {
                heard.push_back({entityId, std::string(message), value});
            });
    }
    ~MissionObjectRecorder() { SetMissionObjectWatcher(nullptr); }

    // The ids of the objects that heard the message, in order.
    std::vector<int32_t> Ids(std::string_view message) const
    {
        std::vector<int32_t> ids;
        for (const auto& entry : heard)
            if (entry.message == message) ids.push_back(entry.entityId);
        return ids;
    }

    std::vector<Heard> heard;
};

// The polls of the direct-session connections: "server 0.500000 0", ...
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

// The world render's per-frame calls, oldest first: "Acquire", "DrawPass 0", ...
class WorldRenderRecorder : StandInRecorder
{
public:
    WorldRenderRecorder()
    {
        SetWorldRenderWatcher([this](std::string_view call) { calls.emplace_back(call); });
    }
    ~WorldRenderRecorder() { SetWorldRenderWatcher(nullptr); }

    std::vector<std::string> calls;
};

// The music nodes' updates, oldest first.
class PlayMusicRecorder : StandInRecorder
{
public:
    PlayMusicRecorder()
    {
        SetPlayMusicWatcher([this](const krPlayMusic& node, const krUpdateData& update)
                            { updates.emplace_back(&node, update); });
    }
    ~PlayMusicRecorder() { SetPlayMusicWatcher(nullptr); }

    std::vector<std::pair<const krPlayMusic*, krUpdateData>> updates;
};

// What the driver figures were told, oldest first.
class DriverFigureRecorder : StandInRecorder
{
public:
    DriverFigureRecorder()
    {
        SetDriverPostUpdateWatcher([this](const krAnimatedDriver&, const krStepData& step)
                                   { postUpdates.push_back(step); });
        SetDriverLaunchWatcher([this](const krAnimatedDriver&, const krMatrix34& transform)
                               { launches.push_back(transform); });
    }
    ~DriverFigureRecorder()
    {
        SetDriverPostUpdateWatcher(nullptr);
        SetDriverLaunchWatcher(nullptr);
    }

    std::vector<krStepData> postUpdates;
    std::vector<krMatrix34> launches;
};
