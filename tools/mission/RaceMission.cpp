/*
 * Builds race nodes in a mission scene and writes them with SaveMission, and appends checkpoint
 * and finish records field by field for a given data version. AddGate sets a checkpoint's pose and
 * size. AddDemoCourse places gates round the demo loop and closes them with a finish line.
 * RaceMission and RaceKindMissions each build in a fresh scene. CheckpointRecord and FinishRecord
 * write only the fields their version holds, then end with reference lists written by References.
 */
#include "tools/mission/RaceMission.h"

#include "engine/net/krNetScene.h"
#include "game/missions/logic/krStartTrigger.h"
#include "game/missions/logic/krTriggerTarget.h"
#include "game/modes/krCheckpoint.h"
#include "game/modes/krFinish.h"
#include "tools/level/DemoLoop.h"
#include "tools/mission/MissionWriter.h"

#include <cmath>

namespace mission
{

namespace
{
// Sine and cosine of 45 degrees, so (0, kQuarter, 0, kQuarter) is a quaternion with half-angle 45
// degrees, a 90 degree turn about y.
constexpr float kQuarter = 0.70710677f;

krCheckpoint* AddGate(krScene& scene, int32_t& id, const krVertex& position, const krQuaternion& rotation,
                      float size)
{
    krCheckpoint* gate = AddNode<krCheckpoint>(scene, id);
    gate->position = position;
    gate->rotation = rotation;
    gate->size = size;
    return gate;
}

// Writes the count, then one reference per index, so an empty list is just the count 0.
DumpBuilder& References(DumpBuilder& dump, const std::vector<int32_t>& indices)
{
    dump.Int32(int32_t(indices.size()));
    for (const int32_t index : indices)
        dump.Reference(index);
    return dump;
}
} // namespace

int32_t AddDemoCourse(krScene& scene)
{
    // Evenly round the loop, from the first node past the grid's side; a
    // gate's depth axis (its local z) points the way round.
    constexpr int32_t kStep = levelfile::kDemoLoopNodes / kDemoGates;
    std::vector<krCheckpoint*> course;
    std::vector<int32_t> ids;
    for (int32_t gate = 0; gate < kDemoGates; ++gate)
    {
        // Gates start 3 nodes past the grid's side and step kStep apart; kStep is truncated by
        // integer division, so the last gate need not sit just before the first.
        const int32_t node = levelfile::kDemoGridSide + 3 + kStep * gate;
        const krVertex heading = levelfile::DemoLoopHeading(node);
        // Yaw about y from the heading, halved for the quaternion: a heading along +x gives
        // atan2(1, 0) = pi/2, half pi/4, turning the gate's z axis onto +x.
        const float halfTurn = std::atan2(heading.x, heading.z) / 2.0f;
        // AddNode writes the new id into the slot emplace_back returns; the reference is used
        // before the next emplace_back can move the vector.
        course.push_back(AddGate(scene, ids.emplace_back(), levelfile::DemoLoopNode(node),
                                 {0.0f, std::sin(halfTurn), 0.0f, std::cos(halfTurn)}, kDemoGateSize));
    }
    int32_t finishId = 0;
    krFinish* finish = AddNode<krFinish>(scene, finishId);
    finish->lapCount = 3;
    finish->lapLinks = {ids.front()};
    // Links are set only after every gate exists, since each id is known only once its node is
    // added; the last gate leads to the finish line instead.
    for (size_t i = 0; i + 1 < course.size(); ++i)
        course[i]->links = {ids[i + 1]};
    course.back()->links = {finishId};
    return ids.front();
}

std::vector<uint8_t> RaceMission()
{
    const std::unique_ptr<krNetScene> scene = MakeMissionScene();
    int32_t root = 0, first = 0, second = 0, third = 0, finishId = 0, racers = 0;
    krStartTrigger* start = AddNode<krStartTrigger>(*scene, root);
    krCheckpoint* gate1 = AddGate(*scene, first, {0.0f, 0.0f, 0.0f, 0.0f}, {}, 40.0f);
    krCheckpoint* gate2 =
        AddGate(*scene, second, {100.0f, 0.0f, 0.0f, 0.0f}, {0.0f, kQuarter, 0.0f, kQuarter}, 40.0f);
    krCheckpoint* gate3 = AddGate(*scene, third, {200.0f, 0.0f, 0.0f, 0.0f}, {}, 40.0f);
    krFinish* finish = AddNode<krFinish>(*scene, finishId);
    krTriggerTarget* target = AddNode<krTriggerTarget>(*scene, racers);
    start->links = {first};
    gate1->links = {second};
    gate2->links = {third};
    gate2->alternateLinks = {third};
    gate2->time = 30.0f;
    gate2->hudTextureName = krString(u"Gate.KRT");
    gate2->visualTextureName = krString(u"Glow.KRT");
    gate2->rotate = 0;
    gate3->links = {finishId};
    finish->lapCount = 3;
    finish->lapLinks = {first};
    finish->racerSources = {racers};
    target->name = krString(u"Racers");
    // Only the start node is a root; the gates, finish and target are written because its links
    // and theirs reach them.
    return SaveMission(*scene, {root});
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> RaceKindMissions()
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> missions;
    const std::unique_ptr<krNetScene> checkpointScene = MakeMissionScene();
    int32_t id = 0;
    // AddNode overwrites id, so the same variable serves both scenes.
    AddNode<krCheckpoint>(*checkpointScene, id);
    missions.emplace_back("checkpoint", SaveMission(*checkpointScene, {id}));
    const std::unique_ptr<krNetScene> finishScene = MakeMissionScene();
    AddNode<krFinish>(*finishScene, id);
    missions.emplace_back("finish", SaveMission(*finishScene, {id}));
    return missions;
}

// At version 45, for example, this writes 1, 2, 3, the four rotation floats, 30, the three strings
// and Int8(1), then the references. Glow starts at 46 and w at 80. At 41 or below, two Int8(7)
// follow the visibility byte and there is no size.
DumpBuilder& CheckpointRecord(DumpBuilder& dump, int32_t dataVersion, const std::vector<int32_t>& alternates)
{
    dump.Float(1.0f).Float(2.0f).Float(3.0f);
    if (dataVersion >= 80) dump.Float(4.0f);
    dump.Float(0.0f).Float(0.0f).Float(0.0f).Float(1.0f);
    if (dataVersion >= 42) dump.Float(30.0f);
    dump.String(u"Gate.KRM").String(u"Gate.WAV").String(u"Gate.KRT");
    if (dataVersion >= 46) dump.String(u"Glow.KRT");
    dump.Int8(1);
    if (dataVersion >= 72) dump.Int8(0);
    if (dataVersion >= 74) dump.Int8(0).Int8(1);
    if (dataVersion <= 41) dump.Int8(7).Int8(7);
    if (dataVersion >= 82) dump.Float(12.0f);
    return References(dump, alternates);
}

// At version 43 this writes 3, then 0, the lap references and a final 0. From 44 the -1 follows
// the lap count, and from 45 also 2.5.
DumpBuilder& FinishRecord(DumpBuilder& dump, int32_t dataVersion, const std::vector<int32_t>& lapLinks)
{
    dump.Int32(3);
    if (dataVersion >= 44) dump.Int32(-1);
    if (dataVersion >= 45) dump.Float(2.5f);
    dump.Int32(0);
    References(dump, lapLinks);
    return dump.Int32(0);
}

} // namespace mission
