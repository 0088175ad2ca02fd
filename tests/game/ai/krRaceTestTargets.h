#pragma once
// The race drivers' targets in the tests: checkpoints that answer where they
// are and name their goal nodes through the race goal lookup, which a fixture
// holds installed for its life.
#include "engine/core/base/krClass.h"
#include "game/ai/krCheckpointGoals.h"
#include "game/ai/krPathFinder.h"
#include "game/camera/krCameraMessages.h"

#include <algorithm>
#include <cmath>

class CheckpointStub : public krMessageReceiver
{
    KR_CLASS(CheckpointStub, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<CheckpointStub>& messages)
    {
        messages.Handle<krOrientation, &CheckpointStub::OnOrientation>();
    }
    CheckpointStub(const krVertex& at, std::vector<krNetNode*> nodes) : position(at), goals(std::move(nodes))
    {
    }

    krVertex position;
    std::vector<krNetNode*> goals;

private:
    void OnOrientation(krOrientationData& answer) { answer.position = position; }
};

// Answers krOrientation like a checkpoint but is none.
class LookalikeStub : public CheckpointStub
{
    KR_CLASS(LookalikeStub, CheckpointStub)
public:
    using CheckpointStub::CheckpointStub;
};

inline const std::vector<krNetNode*>* StubGoals(const krMessageReceiver& target)
{
    return target.GetClassId() == CheckpointStub::ClassId ? &static_cast<const CheckpointStub&>(target).goals
                                                          : nullptr;
}

class StubGoalLookup
{
public:
    StubGoalLookup() { SetCheckpointGoalLookup(&StubGoals); }
    ~StubGoalLookup() { SetCheckpointGoalLookup(nullptr); }
    StubGoalLookup(const StubGoalLookup&) = delete;
    StubGoalLookup& operator=(const StubGoalLookup&) = delete;
};

// The point the distance ahead of a car at the origin facing -z that lies
// turn x 36 degrees to its side, as the car's SteerTowards counts the turn
// (at most 1.5 radians).
inline krVertex TurnedAhead(float turn, float distance)
{
    const float angle = std::min(turn * 0.62831855f, 1.5f);
    return {-distance * std::sin(angle), 0.0f, -distance * std::cos(angle), 0.0f};
}
