#pragma once
// The race kinds' seeds of MissionDumpFuzz: the writer's course, each kind's
// default node, and the records at the older data versions the readers branch on.
#include "engine/core/base/krClassId.h"
#include "fuzz/support/SeedFolder.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/RaceMission.h"

#include <string>

inline void AddRaceDumpSeeds(const fuzz::SeedFolder& seeds)
{
    using mission::DumpBuilder;
    seeds.Add("race", mission::RaceMission());
    for (const auto& [kind, bytes] : mission::RaceKindMissions())
        seeds.Add("kind " + kind, bytes);
    for (const int32_t version : {41, 73, 79, 81, 85})
    {
        DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, ComputeClassId("krCheckpoint"));
        seeds.Add("checkpoint at version " + std::to_string(version),
                  mission::CheckpointRecord(dump, version, {0}).BasePart(0).Bytes());
    }
    for (const int32_t version : {43, 44})
    {
        DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, ComputeClassId("krFinish"));
        seeds.Add("finish at version " + std::to_string(version),
                  mission::FinishRecord(dump, version, {0}).BasePart(0).Bytes());
    }
}
