#pragma once
// A game context with a level of the race mission running, for the replay
// tests: recording on unless a test turns it off, and the replay files kept in
// memory.
#include "engine/core/io/krFile.h"
#include "game/missions/krKeyTriggerStandIn.h"
#include "game/root/replay/krReplay.h"
#include "game/root/replay/krReplayRecorder.h"
#include "tests/game/root/context/krGameContextTestRig.h"
#include "tests/support/krStandInRecorders.h"
#include "tools/replay/ReplayWriter.h"

#include <algorithm>
#include <functional>
#include <string_view>

#include <string>
#include <vector>

inline std::vector<uint8_t> ReplayBytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::string ReplayText(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// The key triggers of the running level, in scene id order.
inline std::vector<krKeyTriggerStandIn*> KeyTriggers(krNetScene* scene)
{
    std::vector<krMessageReceiver*> found;
    scene->FindAllEntitiesOfClass(found, krKeyTriggerStandIn::ClassId);
    std::vector<krKeyTriggerStandIn*> triggers;
    for (krMessageReceiver* entity : found)
        triggers.push_back(static_cast<krKeyTriggerStandIn*>(entity));
    std::sort(triggers.begin(), triggers.end(),
              [](auto* a, auto* b) { return a->GetEntityId() < b->GetEntityId(); });
    return triggers;
}

// Names of the replay files written so far.
inline std::vector<std::u16string> ReplayFiles()
{
    krStringArray names;
    ListFiles(names, krString(u"Replays\\*.krReplay"), true, true);
    return Texts(names);
}

// Steps the world clock one fixed step at a time.
inline void RunSteps(krGameLayer* layer, int steps)
{
    const float stepLength = layer->World->GetStepLength();
    for (int i = 0; i < steps; ++i)
        layer->World->Advance(stepLength);
}

// Watches a replayed level: the firings of its key triggers with the clock that
// the test names, a hook at each step's update, and the layer's restarts, which
// take the mission's objects out as the layer's own restart will.
class ReplayLevelWatch : StandInRecorder
{
public:
    struct Firing
    {
        float clock;
        int32_t id;
        float stamp;
        bool operator==(const Firing&) const = default;
    };

    ReplayLevelWatch(krGameContext& context, std::function<float()> clock) : context_(context), clock_(clock)
    {
        SetKeyTriggerWatcher([this](int32_t id, float stamp) { firings.push_back({clock_(), id, stamp}); });
        SetGameLayerWatcher(
            [this](std::string_view call, float)
            {
                if (call == "Step" && onStep) onStep(steps++);
                if (call == "Restart") ClearMission();
                if (call == "Restart") ++restarts;
            });
    }
    ~ReplayLevelWatch()
    {
        SetKeyTriggerWatcher(nullptr);
        SetGameLayerWatcher(nullptr);
    }

    std::vector<Firing> firings;
    std::function<void(int step)> onStep;
    int steps = 0;
    int restarts = 0;

private:
    void ClearMission()
    {
        std::vector<krMessageReceiver*> objects;
        context_.GetScene()->FindAllEntitiesOfClass(objects, krKeyTriggerStandIn::ClassId);
        context_.GetScene()->FindAllEntitiesOfClass(objects, krMissionObjectStandIn::ClassId);
        for (krMessageReceiver* object : objects)
            context_.GetScene()->DeleteEntity(object, true);
    }

    krGameContext& context_;
    std::function<float()> clock_;
};
