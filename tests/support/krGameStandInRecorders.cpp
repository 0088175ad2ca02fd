#include "engine/net/krNetSessionStandIn.h"
#include "game/missions/krMissionStandIn.h"
#include "game/root/krGameLayerLevelStandIn.h"
#include "tests/support/krStandInRecorders.h"

#include <algorithm>

MissionObjectRecorder::MissionObjectRecorder()
{
    // The lambda captures this, so the destructor must clear the watcher before the recorder goes.
    SetMissionObjectWatcher(
        [this](int32_t entityId, std::string_view message, int32_t value) {
            heard.push_back({entityId, std::string(message), value});
        });
}

MissionObjectRecorder::~MissionObjectRecorder()
{
    SetMissionObjectWatcher(nullptr);
}

// Returns the entity ids heard with exactly this message, in the order they arrived.
std::vector<int32_t> MissionObjectRecorder::Ids(std::string_view message) const
{
    std::vector<int32_t> ids;
    for (const auto& entry : heard)
        if (entry.message == message) ids.push_back(entry.entityId);
    return ids;
}

NetPollRecorder::NetPollRecorder()
{
    // Each poll is stored as text, such as "client 0.016000 1", because std::to_string prints six
    // decimals.
    SetNetPollWatcher(
        [this](std::string_view side, float dt, bool flag)
        { polls.push_back(std::string(side) + " " + std::to_string(dt) + " " + (flag ? "1" : "0")); });
}

NetPollRecorder::~NetPollRecorder()
{
    SetNetPollWatcher(nullptr);
}

GameLayerRecorder::GameLayerRecorder()
{
    SetGameLayerWatcher([this](std::string_view call, float dt)
                        { calls.emplace_back(std::string(call), dt); });
}

GameLayerRecorder::~GameLayerRecorder()
{
    SetGameLayerWatcher(nullptr);
}

size_t GameLayerRecorder::Count(std::string_view call) const
{
    return size_t(
        std::count_if(calls.begin(), calls.end(), [call](const auto& entry) { return entry.first == call; }));
}
