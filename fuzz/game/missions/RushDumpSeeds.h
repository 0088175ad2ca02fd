#pragma once
// The rush kinds' seeds of MissionDumpFuzz: each kind's default node, a start
// with subjects, an end node with cars, and the player node's record at the
// data versions its reader branches on.
#include "engine/core/base/krClassId.h"
#include "fuzz/support/SeedFolder.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/RushMission.h"

#include <string>

inline void AddRushDumpSeeds(const fuzz::SeedFolder& seeds)
{
    using mission::DumpBuilder;
    for (const auto& [kind, bytes] : mission::RushKindMissions())
        seeds.Add("kind " + kind, bytes);
    for (const int32_t version : {23, 31, 32})
    {
        DumpBuilder dump;
        dump.Header(version, 1).NewObject(0, ComputeClassId("krRushCreatePlayer"));
        seeds.Add("rush player at version " + std::to_string(version),
                  mission::RushCreatePlayerRecord(dump, version).BasePart(0).Bytes());
    }
    DumpBuilder start;
    start.Header(86, 1).NewObject(0, ComputeClassId("krRushStart")).Int32(2);
    start.NewObject(1, ComputeClassId("krRushCreatePlayer"));
    mission::RushCreatePlayerRecord(start, 86).BasePart(0).Reference(1).BasePart(0);
    seeds.Add("rush start with subjects", start.Bytes());
    DumpBuilder end;
    end.Header(86, 1).NewObject(0, ComputeClassId("krRushEndGame")).Int32(100).Int32(2500).Int32(3);
    end.Int32(1).String(u"abcd").Int32(2).String(u"Old").String(u"").BasePart(0);
    seeds.Add("rush end with cars", end.Bytes());
}
