// The car creation node's record at every data version, its byte-reversed
// copy, and damaged records.
#include "engine/core/base/krClassId.h"
#include "tests/game/missions/actions/krCreateCarTestRig.h"
#include "tools/mission/CarMission.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using mission::DumpBuilder;

// Added to every case's expected record length, since the car's name is in the record at every
// version.
constexpr int32_t kNameLength = 7;   // "SkarOne"
constexpr int32_t kDriverLength = 6; // "Driver"

// The node's record, its base block linking to a relay that follows it.
std::vector<uint8_t> CarDump(int32_t version, bool swap = false)
{
    // With swap set, the builder writes the byte-reversed copy of the same dump.
    DumpBuilder dump(swap);
    mission::CarRecord(dump.Header(version, 1).NewObject(0, krCreateCar::ClassId), version).BasePart(1);
    return dump.NewObject(1, TestRelay::ClassId).BasePart(0).Bytes();
}

// Counts only the bytes CarRecord appends. The size after the header and the object's opening is
// subtracted, and no base block is added, so the result is the record's fields alone.
size_t RecordLength(int32_t version)
{
    DumpBuilder before;
    before.Header(version, 1).NewObject(0, krCreateCar::ClassId);
    const size_t start = before.Bytes().size();
    return mission::CarRecord(before, version).Bytes().size() - start;
}

// Each length step is checked at the versions on both sides of it. For example, 60 gives 351 and
// 59 gives 219. Version 86 traces to 391 + 7 + 6 = 404 bytes.
TEST(krCreateCarRecord, EachDataVersionHoldsItsLength)
{
    struct Case
    {
        int32_t version;
        int32_t length; // without the two names
        bool driver;
    };
    for (const Case c : {Case{86, 391, true}, Case{80, 391, true}, Case{79, 383, true}, Case{61, 383, true},
                         Case{60, 351, true}, Case{59, 219, true}, Case{58, 71, true},  Case{30, 71, true},
                         Case{29, 67, true},  Case{28, 67, true},  Case{27, 66, true},  Case{26, 66, true},
                         Case{25, 62, true},  Case{11, 62, true},  Case{10, 58, true},  Case{8, 58, true},
                         Case{7, 54, false},  Case{3, 54, false},  Case{2, 44, false},  Case{0, 44, false}})
    {
        // Versions 7 and below carry no driver name, so for them only the car name's 7 is added.
        EXPECT_EQ(RecordLength(c.version), size_t(c.length + kNameLength + (c.driver ? kDriverLength : 0)))
            << c.version;
        MissionRig rig;
        // The relay can only be reached through links[0] if the reader stopped exactly on the
        // record's last byte. Reading short or long would misplace the relay object that follows.
        const std::vector<int32_t> roots = rig.Load(CarDump(c.version));
        ASSERT_EQ(roots.size(), 1u) << c.version;
        auto* node = rig.Get<krCreateCar>(roots[0]);
        ASSERT_NE(node, nullptr) << c.version;
        ASSERT_EQ(node->links.size(), 1u) << c.version;
        EXPECT_NE(rig.Get<TestRelay>(node->links[0]), nullptr) << "read exactly its bytes: " << c.version;
        EXPECT_EQ(node->carName.View(), u"SkarOne");
        EXPECT_EQ(node->orientation.y, 0.6f);
    }
}

TEST(krCreateCarRecord, OlderVersionsKeepTheDefaultsOfWhatTheyLack)
{
    // Loads the version's dump and runs the check on its single root node.
    const auto read = [](int32_t version, const std::function<void(const krCreateCar&)>& check)
    {
        MissionRig rig;
        const std::vector<int32_t> roots = rig.Load(CarDump(version));
        ASSERT_EQ(roots.size(), 1u) << version;
        check(*rig.Get<krCreateCar>(roots[0]));
    };
    // The full-length settings block that CarRecord writes at the current version.
    const std::vector<uint8_t> full = mission::CarRecordSettings();
    read(86,
         [&](const krCreateCar& node)
         {
             EXPECT_EQ(node.position.w, 4.0f);
             EXPECT_EQ(node.velocity.w, 6.0f);
             EXPECT_EQ(node.hitPoints, 500.0f);
             EXPECT_EQ(node.maxHitPoints, 900.0f);
             EXPECT_EQ(node.horn, 1);
             EXPECT_EQ(node.lights, 1);
             EXPECT_EQ(node.characterNames[0].View(), u"Driver");
             EXPECT_EQ(node.priority, 0.25f);
             EXPECT_TRUE(std::equal(full.begin(), full.end(), node.settings.bytes.begin()));
             EXPECT_EQ(node.settings.Variants(), (std::vector<int32_t>{4, 5, 6}));
             EXPECT_EQ(node.playerCar, 1);
             EXPECT_EQ(node.boost, 0.75f);
         });
    // Three-component position and velocity: w keeps its value.
    read(79,
         [](const krCreateCar& node)
         {
             EXPECT_EQ(node.position.z, 3.0f);
             EXPECT_EQ(node.position.w, 0.0f);
             EXPECT_EQ(node.velocity.z, 5.0f);
             EXPECT_EQ(node.velocity.w, 0.0f);
         });
    // 284 bytes of settings: the reserved bytes keep their defaults.
    read(60,
         [&](const krCreateCar& node)
         {
             const krCarSettingsBlock defaults;
             const uint8_t* bytes = node.settings.bytes.data();
             // Version 60's record is 32 bytes shorter than 61's (351 against 383). The file's
             // first kReserved bytes land at the start of the block, and the 32 bytes after them
             // keep the default block's values.
             EXPECT_EQ(std::memcmp(bytes, full.data(), krCarSettingsBlock::kReserved), 0);
             EXPECT_EQ(std::memcmp(bytes + krCarSettingsBlock::kReserved,
                                   defaults.bytes.data() + krCarSettingsBlock::kReserved, 32),
                       0);
             // The record's remaining 132 bytes land from kSecondCount on. They match the full
             // block from its offset 184.
             EXPECT_EQ(std::memcmp(bytes + krCarSettingsBlock::kSecondCount, full.data() + 184, 132), 0);
         });
    // Version 59 is 132 bytes shorter than 60 (219 against 351). It still carries the variants,
    // but the part from kSecondCount on is absent and reads as zero.
    read(59,
         [](const krCreateCar& node)
         {
             EXPECT_EQ(node.settings.Variants(), (std::vector<int32_t>{4, 5, 6}));
             EXPECT_EQ(node.settings.GetInt(krCarSettingsBlock::kSecondCount), 0);
         });
    // Version 26's record is 4 bytes longer than 25's (66 against 62). Its settings yield a skin
    // but no variants, and playerCar keeps its default.
    read(26,
         [](const krCreateCar& node)
         {
             EXPECT_EQ(node.settings.Skin(), 2);
             EXPECT_TRUE(node.settings.Variants().empty());
             EXPECT_EQ(node.playerCar, 0);
         });
    // No settings: skin 0, no variants; the rest as its version holds.
    read(25,
         [](const krCreateCar& node)
         {
             EXPECT_EQ(node.settings.Skin(), 0);
             EXPECT_TRUE(node.settings.Variants().empty());
             EXPECT_EQ(node.priority, 0.25f);
             // priority is still read from the file at version 25, while boost keeps its default
             // of 1.0.
             EXPECT_EQ(node.boost, 1.0f);
         });
    // At version 2 the hit points keep their default and no driver name is read.
    read(2,
         [](const krCreateCar& node)
         {
             EXPECT_EQ(node.hitPoints, 1000.0f);
             EXPECT_EQ(node.horn, 0);
             EXPECT_TRUE(node.characterNames[0].IsEmpty());
         });
}

TEST(krCreateCarRecord, TheWriterWritesTheCurrentLayoutAndLeavesTheBlockUnswapped)
{
    // In both byte orders, saving a loaded version-86 node reproduces the builder's dump byte for
    // byte.
    for (const bool swap : {false, true})
    {
        MissionRig rig;
        const std::vector<int32_t> roots = rig.Load(CarDump(86));
        ASSERT_EQ(roots.size(), 1u);
        const std::vector<uint8_t> written = rig.Save(roots, swap);
        EXPECT_EQ(written, CarDump(86, swap)) << swap;
        // The block's bytes as they are, in both copies.
        const std::vector<uint8_t> block = mission::CarRecordSettings();
        // The settings block is found unreversed even in the swapped copy.
        EXPECT_NE(std::search(written.begin(), written.end(), block.begin(), block.end()), written.end())
            << swap;
    }
    // Only seat 0's character is in the file.
    MissionRig rig;
    // Names for seats 1 to 3, a tuning file and a player index are set but not saved. Reading back
    // yields empty names, "PC.XML" and -1, the defaults.
    auto* node = rig.Add<krCreateCar>();
    node->characterNames = {krString(u"A"), krString(u"B"), krString(u"C"), krString(u"D")};
    node->tuningFile = krString(u"Rush.XML");
    node->playerIndex = 3;
    MissionRig again;
    const std::vector<int32_t> roots = again.Load(rig.Save({node->GetEntityId()}));
    const auto* read = again.Get<krCreateCar>(roots.at(0));
    EXPECT_EQ(read->characterNames[0].View(), u"A");
    EXPECT_TRUE(read->characterNames[1].IsEmpty());
    EXPECT_EQ(read->tuningFile.View(), u"PC.XML");
    EXPECT_EQ(read->playerIndex, -1);
}

TEST(krCreateCarRecord, ACutRecordOrALyingNameCountGivesOneLineAndNoNode)
{
    const std::vector<uint8_t> whole = CarDump(86);
    // Cuts the dump every 13 bytes from byte 20 on. Each cut must leave no root, no entity and
    // exactly one "Reading error" line.
    for (size_t cut = 20; cut < whole.size(); cut += 13)
    {
        MissionRig rig;
        ConsoleCapture console;
        EXPECT_TRUE(rig.Load(mission::Cut(whole, cut)).empty()) << cut;
        EXPECT_EQ(rig.scene.GetEntityCount(), 0) << cut;
        EXPECT_EQ(console.Count(u"Reading error"), 1) << cut;
    }
    // Each count claims far more characters than the three that follow, or a negative number of
    // them.
    for (const int32_t count : {-1, 0x7FFFFFFF, 100000})
        for (const bool driver : {false, true})
        {
            DumpBuilder dump;
            dump.Header(86, 1).NewObject(0, krCreateCar::ClassId);
            // With driver set, the bytes the reader takes before the driver's name are written
            // first, so the lying count belongs to the driver's name rather than the car's.
            if (driver)
            {
                dump.String(u"SkarOne");
                for (int i = 0; i < 12; ++i)
                    dump.Float(0.0f);
                dump.Float(1.0f).Float(1.0f).Int8(0).Int8(0);
            }
            dump.StringLength(count, "abc");
            MissionRig rig;
            ConsoleCapture console;
            EXPECT_TRUE(rig.Load(dump.Bytes()).empty()) << count;
            EXPECT_EQ(rig.scene.GetEntityCount(), 0);
            EXPECT_EQ(console.Count(u"Reading error"), 1) << count;
        }
}

} // namespace
