#pragma once
// A game context with a level of the race mission running, for the replay
// tests: recording on unless a test turns it off, and the replay files kept in
// memory.
#include "engine/core/io/krFile.h"
#include "game/missions/logic/krCountTrigger.h"
#include "game/missions/logic/krKeyTrigger.h"
#include "game/root/replay/krReplay.h"
#include "game/root/replay/krReplayRecorder.h"
#include "tests/game/root/context/krGameContextTestRig.h"
#include "tests/support/krStandInRecorders.h"
#include "tests/support/krTestKeys.h"
#include "tools/replay/ReplayWriter.h"

#include <algorithm>
#include <functional>
#include <map>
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
inline std::vector<krKeyTrigger*> KeyTriggers(krNetScene* scene)
{
    std::vector<krMessageReceiver*> found;
    scene->FindAllEntitiesOfClass(found, krKeyTrigger::ClassId);
    std::vector<krKeyTrigger*> triggers;
    for (krMessageReceiver* entity : found)
        triggers.push_back(static_cast<krKeyTrigger*>(entity));
    std::sort(triggers.begin(), triggers.end(),
              [](auto* a, auto* b) { return a->GetEntityId() < b->GetEntityId(); });
    return triggers;
}

// How often a key trigger of the race fired: the count of the count node it
// is linked to.
inline int32_t KeyFirings(krNetScene* scene, const krKeyTrigger& trigger)
{
    auto* counter = dynamic_cast<krCountTrigger*>(scene->GetEntity(trigger.links.at(0)));
    return counter ? counter->count : 0;
}

// The player presses the key of the race's key trigger n ("MenuKeys[n]") in
// this input phase, the trigger armed as a firing arms it.
inline void Press(krKeyTrigger& trigger, size_t n)
{
    RegisterCarKeys();
    int32_t instigator = 0;
    krSendMessage<krTriggerMessage>(trigger, instigator);
    MenuKeyState(int32_t(n)).pressed = true;
    krUserInputData input{0.1f, 10.0f, 1};
    krSendMessage<krUserInput>(trigger, input);
    MenuKeyState(int32_t(n)).pressed = false;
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

// Watches a replayed level: the firings of its key triggers, seen at each
// step's hook with the clock the test names, a hook at each step's update, and
// the layer's restarts, which take the mission's nodes out as the layer's own
// restart will.
class ReplayLevelWatch : StandInRecorder
{
public:
    struct Firing
    {
        float clock;
        int32_t id;
        bool operator==(const Firing&) const = default;
    };

    ReplayLevelWatch(krGameContext& context, std::function<float()> clock) : context_(context), clock_(clock)
    {
        SetGameLayerWatcher(
            [this](std::string_view call, float)
            {
                if (call == "Step")
                {
                    if (onStep) onStep(steps++);
                    NoteFirings();
                }
                if (call == "Restart") ClearMission();
                if (call == "Restart") ++restarts;
            });
    }
    ~ReplayLevelWatch() { SetGameLayerWatcher(nullptr); }

    std::vector<Firing> firings;
    std::function<void(int step)> onStep;
    int steps = 0;
    int restarts = 0;

private:
    // A firing for each count a key trigger's count node gained.
    void NoteFirings()
    {
        for (krKeyTrigger* trigger : KeyTriggers(context_.GetScene()))
        {
            int32_t& seen = seen_[trigger->GetEntityId()];
            for (const int32_t count = KeyFirings(context_.GetScene(), *trigger); seen < count; ++seen)
                firings.push_back({clock_(), trigger->GetEntityId()});
        }
    }
    void ClearMission()
    {
        std::vector<krMessageReceiver*> objects;
        context_.GetScene()->GetEntitiesHandling(objects, 0);
        for (krMessageReceiver* object : objects)
            if (object->IsKindOf(krTrigger::ClassId)) context_.GetScene()->DeleteEntity(object, true);
        seen_.clear();
    }

    krGameContext& context_;
    std::function<float()> clock_;
    std::map<int32_t, int32_t> seen_;
};
