/*
 * Feeds the mission loader version-86 records of the HUD-link, screen-image and end-game nodes
 * whose counts or string lengths are negative or reach past the end of the data. Each damaged
 * record must load no entities, print one reading error on the console and leave nothing at id
 * 0x10000. The same records with their true lengths must load one node and save back to the same
 * bytes.
 */
#include "game/missions/actions/krEndGame.h"
#include "game/missions/actions/krHUDLink.h"
#include "game/missions/actions/krScreenImage.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

using mission::DumpBuilder;

TEST(krScreenNodeRecords, HostileCountsAndStringsEndTheReadWithNothingLeft)
{
    // The HUD link's record with the given image length and target count.
    const auto link = [](int32_t imageLength, int32_t count)
    {
        DumpBuilder dump;
        // Length 4 is the true length of Mark, so with count 0 this record is whole.
        dump.Header(86, 1).NewObject(0, krHUDLink::ClassId).StringLength(imageLength, "Mark");
        dump.Float(1).Float(1).Float(1).Float(1).Int32(2).Int32(0).String(u"").Int32(count);
        return dump.BasePart(0).Bytes();
    };
    // The screen-image record with the given shader-name length; 8 is the true length of krSprite.
    const auto image = [](int32_t shaderLength)
    {
        DumpBuilder dump;
        dump.Header(86, 1).NewObject(0, krScreenImage::ClassId).Float(0.5f).Float(1).Float(0.5f);
        dump.Float(1).Float(1).Float(1).Float(1).String(u"").StringLength(shaderLength, "krSprite");
        return dump.Int32(0).Int32(0).Int32(18).Int32(18).Int8(1).BasePart(0).Bytes();
    };
    // The end-game record with the given menu-name length; 3 is the true length of End.
    const auto end = [](int32_t nameLength)
    {
        return DumpBuilder()
            .Header(86, 1)
            .NewObject(0, krEndGame::ClassId)
            .Int8(1)
            .Int8(0)
            .StringLength(nameLength, "End")
            .BasePart(0)
            .Bytes();
    };
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"target count -1", link(4, -1)},
        {"target count 0xFFFFFFFF", link(4, int32_t(0xFFFFFFFF))},
        {"target count past the end", link(4, 3)},
        {"image past the end", link(1000, 0)},
        {"shader name past the end", image(1000)},
        {"shader name -1", image(-1)},
        {"menu name past the end", end(1000)},
    };
    for (const auto& c : cases)
    {
        MissionRig rig;
        ConsoleCapture console;
        // Load returns the entities it loaded, and here there must be none.
        EXPECT_TRUE(rig.Load(c.bytes).empty()) << c.name;
        EXPECT_EQ(console.Count(u"Reading error in Scripts\\Test.krScript"), 1) << c.name;
        EXPECT_EQ(rig.scene.GetEntity(0x10000), nullptr) << c.name;
    }
    // The same records whole are read.
    for (const std::vector<uint8_t>& whole : {link(4, 0), image(8), end(3)})
    {
        MissionRig rig;
        EXPECT_EQ(rig.Load(whole).size(), 1u);
        // A whole record must come back out byte for byte.
        EXPECT_EQ(rig.Save({0x10000}), whole);
    }
}

} // namespace
