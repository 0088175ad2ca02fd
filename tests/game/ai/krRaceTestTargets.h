#pragma once
// The race drivers' targets in the tests: checkpoints that answer where they
// are and name their goal nodes through the race goal lookup, which a fixture
// holds installed for its life.
#include "engine/core/base/krClass.h"
#include "game/ai/krRaceGoals.h"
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
    CheckpointStub(const krVertex& at, krNetNodeList nodes) : position(at), goals(std::move(nodes)) {}

    krVertex position;
    krNetNodeList goals;

private:
    void OnOrientation(krOrientationData* answer) { answer->position = position; }
};

// Answers krOrientation like a checkpoint but is none.
class LookalikeStub : public CheckpointStub
{
    KR_CLASS(LookalikeStub, CheckpointStub)
public:
    using CheckpointStub::CheckpointStub;
};

inline bool StubGoals(const krMessageReceiver& target, krNetNodeList& goals)
{
    if (target.GetClassId() != CheckpointStub::ClassId) return false;
    goals = static_cast<const CheckpointStub&>(target).goals;
    return true;
}

class StubGoalLookup
{
public:
    StubGoalLookup() : previous_(SetRaceGoalLookup(&StubGoals)) {}
    ~StubGoalLookup() { SetRaceGoalLookup(previous_); }
    StubGoalLookup(const StubGoalLookup&) = delete;
    StubGoalLookup& operator=(const StubGoalLookup&) = delete;

private:
    krRaceGoalLookup previous_;
};

// The point the distance ahead of a car at the origin facing -z that lies
// turn x 36 degrees to its side, as the car's SteerTowards counts the turn
// (at most 1.5 radians).
inline krVertex TurnedAhead(float turn, float distance)
{
    const float angle = std::min(turn * 0.62831855f, 1.5f);
    return {-distance * std::sin(angle), 0.0f, -distance * std::cos(angle), 0.0f};
}
