/*
 * Tests for mission loading. The pre-read opens a mission file only to fire its start node and
 * learn the level settings; the file also covers refusal of short, damaged and hostile dumps, the
 * editor's test-run start and the registered trigger class table. TestStart counts live instances
 * and records each firing payload in function-local statics that outlive a test. PreReadRig's
 * constructor clears them, and tests check the count returns to 0 so that nothing the pre-read
 * built is left alive. PreReadRig stores bytes in an in-memory file at one fixed path and
 * pre-reads it with TestStart's factory ahead of the game's.
 */
#include "game/missions/registry/krMissionLoad.h"
#include "engine/core/base/krClassId.h"
#include "game/base/records/krLevelSettings.h"
#include "game/missions/actions/krCreateChopper.h"
#include "game/missions/events/krVolumeEventNodes.h"
#include "game/missions/logic/krDummyTrigger.h"
#include "game/missions/logic/krKeyTrigger.h"
#include "game/missions/logic/krStartTrigger.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

namespace
{

using mission::DumpBuilder;

// Four editor words and a link count.
constexpr size_t kBasePartSize = 20;

// A start node that notes what it heard and how many of its kind live.
class TestStart : public krStartTrigger
{
    KR_CLASS(TestStart, krStartTrigger)
public:
    static void DeclareMessages(krMessageDeclarer<TestStart>&) {}
    TestStart() { ++Alive(); }
    ~TestStart() override { --Alive(); }
    // The payload is recorded before the base handler runs, so the start node's own handling still
    // happens.
    void OnTrigger(const int32_t& payload) override
    {
        Heard().push_back(payload);
        krStartTrigger::OnTrigger(payload);
    }
    // A constructor and destructor pair keeps this count, so a value of 0 after a pre-read means
    // every object it created was destroyed.
    static int32_t& Alive()
    {
        static int32_t alive = 0;
        return alive;
    }
    static std::vector<int32_t>& Heard()
    {
        static std::vector<int32_t> heard;
        return heard;
    }
};

// Mission files in memory, the pre-read with the test kinds and the game's.
struct PreReadRig
{
    // The statics persist between tests, so each rig starts from empty logs.
    PreReadRig()
    {
        TestStart::Heard().clear();
        FiringLog().clear();
    }
    bool PreRead(const std::vector<uint8_t>& bytes)
    {
        // Each call stores the bytes at kPath before pre-reading that path, so one rig can try
        // several dumps in turn.
        files.Put(kPath, std::string(bytes.begin(), bytes.end()));
        return PreReadMission(krString(kPath), Factories(), settings);
    }
    static std::vector<const krSerializeFactory*> Factories()
    {
        // The static factory outlives each call, so the pointers in the returned list stay valid;
        // TestStart's factory is listed first, then MissionRig's.
        static const krTriggerClassFactory<TestStart> start;
        std::vector<const krSerializeFactory*> all{&start};
        all.insert(all.end(), MissionRig::Factories().begin(), MissionRig::Factories().end());
        return all;
    }
    // A start node naming the map, with a relay linked to it.
    static std::vector<uint8_t> Start(const char16_t* map)
    {
        MissionRig writer;
        auto* start = writer.Add<TestStart>();
        start->map = krString(map);
        // The linked relay would show up in FiringLog if the pre-read fired the start node's
        // links.
        start->links = {writer.Add<TestRelay>()->GetEntityId()};
        return writer.Save({start->GetEntityId()});
    }

    static constexpr char16_t kPath[] = u"Scripts\\Pre.krScript";
    MemoryFileSystem files;
    ConsoleCapture console;
    krLevelSettings settings;
};

TEST(krMissionLoad, ThePreReadFiresTheStartNodeOnceWithInstigatorZeroAndKeepsNothing)
{
    PreReadRig rig;
    EXPECT_TRUE(rig.PreRead(PreReadRig::Start(u"Maps\\Pre.KRW")));
    // Fired exactly once with payload 0, the map name reaches the settings, and then the test
    // checks that no TestStart remains alive.
    EXPECT_EQ(TestStart::Heard(), std::vector<int32_t>{0});
    EXPECT_EQ(rig.settings.mapFile.View(), u"Maps\\Pre.KRW");
    EXPECT_EQ(TestStart::Alive(), 0);
    EXPECT_TRUE(FiringLog().empty()) << "no game: the start node's links are not fired";
    EXPECT_TRUE(rig.console.Lines().empty());
}

TEST(krMissionLoad, OnlyTheFirstRootIsReadAndOnlyAStartNodeFires)
{
    PreReadRig rig;
    // Two start roots: the first one names the level.
    std::vector<uint8_t> bytes;
    {
        MissionRig writer;
        auto* first = writer.Add<TestStart>();
        auto* second = writer.Add<TestStart>();
        first->map = krString(u"Maps\\First.KRW");
        second->map = krString(u"Maps\\Second.KRW");
        // Both starts are saved as roots, and only the first is fired and supplies the map file.
        bytes = writer.Save({first->GetEntityId(), second->GetEntityId()});
    }
    EXPECT_TRUE(rig.PreRead(bytes));
    EXPECT_EQ(TestStart::Heard().size(), 1u);
    EXPECT_EQ(rig.settings.mapFile.View(), u"Maps\\First.KRW");

    // A relay or a count node as the root is read and dropped, never fired.
    MissionRig others;
    auto* relay = others.Add<TestRelay>();
    relay->links = {others.Add<TestRelay>()->GetEntityId()};
    // Neither a relay root nor the kind table's second mission fires anything or prints a line,
    // and each pre-read still reports success.
    for (const std::vector<uint8_t>& bytes :
         {others.Save({relay->GetEntityId()}), mission::KindMissions().at(1).second})
    {
        EXPECT_TRUE(rig.PreRead(bytes));
        EXPECT_TRUE(FiringLog().empty());
    }
    EXPECT_TRUE(rig.console.Lines().empty());
    EXPECT_EQ(TestStart::Alive(), 0);
}

TEST(krMissionLoad, FilesWithoutAMissionAndHostileFiles)
{
    PreReadRig rig;
    // A missing file returns false without printing anything.
    EXPECT_FALSE(
        PreReadMission(krString(u"Scripts\\Missing.krScript"), PreReadRig::Factories(), rig.settings));
    EXPECT_TRUE(rig.console.Lines().empty());

    const std::vector<uint8_t> start = PreReadRig::Start(u"Maps\\Pre.KRW");
    // Builds a key trigger whose string length field holds the given value while only two
    // characters follow, for checking length validation.
    const auto nameOfLength = [](int32_t length)
    {
        return DumpBuilder()
            .Header(86, 1)
            .NewObject(0, krKeyTrigger::ClassId)
            .Int32(0)
            .StringLength(length, "ab")
            .BasePart(0)
            .Bytes();
    };
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char16_t* line; // null: no line
        bool read = true;     // false: damaged, which the pre-read reports
    };
    // The cases with read left true return success and fire nothing. Of those, only the format 4
    // case prints a line, saying the file is no dump. The damaged cases return false with exactly
    // one error line.
    const Case cases[] = {
        {"0 bytes", {}, nullptr},
        {"9 bytes", mission::Cut(start, 9), nullptr},
        {"wrong magic", DumpBuilder().Raw("KR3").Int32(0).Int32(5).Int32(86).Int32(1).Bytes(), nullptr},
        {"format 4", DumpBuilder().Raw("KR2").Int32(0).Int32(4).Int32(86).Int32(1).Bytes(),
         u"Scripts\\Pre.krScript is not a serialisation dump"},
        {"root count -1", DumpBuilder().Header(86, -1).Bytes(), u"Reading error in Scripts\\Pre.krScript",
         false},
        {"root count 0x7FFFFFFF", DumpBuilder().Header(86, 0x7FFFFFFF).Bytes(), u"Reading error", false},
        {"unknown class", DumpBuilder().Header(86, 1).NewObject(0, 4711).BasePart(0).Bytes(),
         u"Unknown ClassID: 4711, while reading Scripts\\Pre.krScript", false},
        {"name length -1", nameOfLength(-1), u"Reading error", false},
        {"name length 0x7FFFFFFF", nameOfLength(0x7FFFFFFF), u"Reading error", false},
    };
    for (const Case& c : cases)
    {
        ConsoleCapture console;
        // Each case must leave the start log empty and print either exactly its expected line or
        // nothing at all.
        EXPECT_EQ(rig.PreRead(c.bytes), c.read) << c.name;
        EXPECT_TRUE(TestStart::Heard().empty()) << c.name;
        EXPECT_EQ(console.Lines().size(), c.line ? 1u : 0u) << c.name;
        if (c.line)
        {
            EXPECT_EQ(console.Count(c.line), 1) << c.name;
        }
    }
    EXPECT_EQ(TestStart::Alive(), 0);
}

TEST(krMissionLoad, EveryPrefixOfEveryKindsMissionIsRefusedWithoutACrash)
{
    // Every proper prefix of every kind's mission, read with both flag values, must fail with at
    // most one console line and an empty scene.
    for (const auto& [kind, bytes] : mission::KindMissions())
        for (const uint8_t flag : {uint8_t(0), uint8_t(1)})
            for (size_t size = 0; size < bytes.size(); ++size)
            {
                MissionRig rig;
                ConsoleCapture console;
                const std::vector<int32_t> roots = rig.Load(mission::Cut(bytes, size), flag);
                EXPECT_LE(console.Lines().size(), 1u) << kind << " " << size;
                // The pre-read leaves a start node's base block unread.
                if (flag == 0 && kind == "start" && size + kBasePartSize >= bytes.size())
                {
                    EXPECT_EQ(roots.size(), 1u) << size;
                    continue;
                }
                EXPECT_TRUE(roots.empty()) << kind << " " << size;
                EXPECT_EQ(rig.scene.GetEntityCount(), 0) << kind << " " << size;
            }
}

TEST(krMissionLoad, AChainOf5000NodesIsRefusedWithOneLine)
{
    DumpBuilder dump;
    dump.Header(86, 1);
    // Each node but the last has a link count of 1 with the next node written inside it, so the
    // dump nests 5000 levels deep.
    for (int32_t i = 0; i < 5000; ++i)
        dump.NewObject(i, krDummyTrigger::ClassId).BasePart(i + 1 < 5000 ? 1 : 0);
    MissionRig rig;
    ConsoleCapture console;
    // The deep chain is refused as a whole, with no entity left and exactly one line.
    EXPECT_TRUE(rig.Load(dump.Bytes()).empty());
    EXPECT_EQ(rig.scene.GetEntityCount(), 0);
    EXPECT_EQ(console.Lines().size(), 1u);
}

TEST(krMissionLoad, TheEditorsTestRunStartsTheLevelRenamedAndRebuilt)
{
    struct Starts : TestGame
    {
        void StartLevel(const krString& path, bool restart, bool rename, bool rebuild) override
        {
            // Each call is recorded as the path followed by three digits for restart, rename and
            // rebuild.
            calls.push_back(std::u16string(path.View()) + u" " + char16_t(u'0' + restart) +
                            char16_t(u'0' + rename) + char16_t(u'0' + rebuild));
        }
        std::vector<std::u16string> calls;
    } game;
    StartLevelFromEditor(game, krString(u"Missions\\Temp.krScript"), false);
    StartLevelFromEditor(game, krString(u"Missions\\Temp.krScript"), true);
    // The restart flag is passed through, while rename and rebuild are set on both calls.
    EXPECT_EQ(game.calls,
              (std::vector<std::u16string>{u"Missions\\Temp.krScript 011", u"Missions\\Temp.krScript 111"}));
    // Without a game nothing starts.
    StartLevelFromEditor(NoRunningGame(), krString(u"Missions\\Temp.krScript"), false);
}

TEST(krTriggerClasses, FiftyFiveKindsAndTheNearEventOnceInTheirOrder)
{
    RegisterTriggerClasses();
    const std::span<const krTriggerClassRow> rows = GetTriggerClassRows();
    // 55 kinds plus krNearEvent in the last row, so saved missions containing one can still be
    // read.
    ASSERT_EQ(rows.size(), 56u);
    EXPECT_STREQ(rows[0].name, "krCreateAIDriver");
    EXPECT_STREQ(rows[12].name, "krKeyTrigger");
    EXPECT_STREQ(rows[47].name, "krCreateChopper");
    EXPECT_STREQ(rows[54].name, "krEditorAddVariable");
    EXPECT_STREQ(rows[55].name, "krNearEvent");
    EXPECT_EQ(rows[55].factory->classId, krNearEvent::ClassId) << "saved missions with one stay readable";
    EXPECT_EQ(rows[47].factory->classId, krCreateChopper::ClassId);
    std::vector<const krSerializeFactory*> built;
    for (const krTriggerClassRow& row : rows)
    {
        // Each row's class id is the hash of its name; rows with a factory must agree with it, and
        // rows without one are left out of the factory list.
        EXPECT_EQ(row.classId, ComputeClassId(std::string_view(row.name))) << row.name;
        if (!row.factory) continue;
        EXPECT_EQ(row.factory->classId, row.classId) << row.name;
        built.push_back(row.factory);
    }
    // The factory list follows table order; 51 of the 56 rows have a factory.
    EXPECT_EQ(GetTriggerFactories(), built);
    EXPECT_EQ(built.size(), 51u);

    const krTriggerClassRow* before = rows.data();
    // Registering a second time keeps the same row storage and the same factories, so repeated
    // registration adds no duplicates.
    RegisterTriggerClasses();
    EXPECT_EQ(GetTriggerClassRows().data(), before);
    EXPECT_EQ(GetTriggerFactories(), built);
}

TEST(krTriggerClasses, EveryBuiltKindReadsBackAndAnUnbuiltOneStopsTheRead)
{
    MissionRig writer;
    std::vector<int32_t> roots;
    // One object of every built kind becomes a root, so the read below covers every factory.
    for (const krSerializeFactory* factory : GetTriggerFactories())
        roots.push_back(writer.scene.AddEntity(factory->Create()));
    const std::vector<uint8_t> bytes = writer.Save(roots);

    krNetScene scene;
    krSerializeLoad reader;
    reader.scene = &scene;
    for (const krSerializeFactory* factory : GetTriggerFactories())
        reader.AddFactory(*factory);
    krMemoryReadStream in(bytes, krString(u"Scripts\\Every.krScript"));
    std::vector<int32_t> read;
    // Read with flag 1, every root comes back in order with its class, and the entity count shows
    // nothing extra was created.
    reader.ReadDump(in, read, 1);
    ASSERT_EQ(read.size(), roots.size());
    for (size_t i = 0; i < read.size(); ++i)
        EXPECT_EQ(scene.GetEntity(read[i])->GetClassId(), writer.scene.GetEntity(roots[i])->GetClassId())
            << i;
    EXPECT_EQ(scene.GetEntityCount(), int32_t(roots.size()));

    for (const krTriggerClassRow& row : GetTriggerClassRows())
    {
        if (row.factory) continue;
        MissionRig rig;
        ConsoleCapture console;
        EXPECT_TRUE(
            rig.Load(DumpBuilder().Header(86, 1).NewObject(0, row.classId).BasePart(0).Bytes()).empty());
        EXPECT_EQ(console.Lines().size(), 1u) << row.name;
        EXPECT_EQ(
            console.Count(u"Unknown ClassID: " + std::u16string(krString::Format(u"%d", row.classId).View())),
            1)
            << row.name;
    }
}

} // namespace
