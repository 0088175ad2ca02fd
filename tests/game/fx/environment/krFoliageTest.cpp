// Foliage: the instance generator's worked numbers, the description file and
// its map images (with the inputs it refuses), the height ray's cells and the
// debug image.
#include "game/fx/environment/krFoliage.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/physics/world/krShapeGeometries.h"
#include "engine/physics/world/krPhysicsWorld.h"
#include "game/fx/environment/krBillboardFoliage.h"
#include "game/fx/environment/krFoliageMapImage.h"
#include "game/fx/environment/krHeightRay.h"
#include "game/world/objects/krWorldObject.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krSourceRoot.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krTestGameAccess.h"
#include "tests/support/krTestPhysicsSpace.h"
#include "tools/fx/FoliageMapWriter.h"
#include "tools/level/DemoGrass.h"
#include "tools/level/LevelFixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{
// The 4 x 4 example: one layer of two bits at bit 16, cell (1, 1) at level 3.
struct FoliageExample
{
    // Sixteen cells in rows of four, all zero, so only the cells set in the constructor can hold
    // anything.
    std::vector<uint32_t> map = std::vector<uint32_t>(16, 0);
    // Indexed by a cell's layer level, so level 3 asks for 8 instances and level 0 for none.
    std::vector<int32_t> amounts{0, 2, 5, 8};
    // Each entry is an object index, so object 0 is picked three times as often as object 1.
    std::vector<int16_t> objects{0, 0, 0, 1};
    krFoliageGenerator generator;
    krFoliageCameraSlot slot;

    FoliageExample()
    {
        // The bits 16 and 17 hold 3 and the low 16 bits hold the height 0x03E8 = 1000. This is the
        // only cell with layer bits, so it is the only one that gets instances.
        map[1 * 4 + 1] = 0x000303E8u;
        // The next three cells carry heights but no layer bits. They sit at level 0, and
        // amounts[0] places nothing there.
        map[1 * 4 + 2] = 2000;
        map[2 * 4 + 1] = 3000;
        map[2 * 4 + 2] = 4000;
        // The mask 0x30000 with shift 16 reads bits 16 and 17 as the level. 0xFFFF masks the
        // height, 7 is the seed and the object list is the weighted one above.
        generator = {map.data(), 4, 4, 0xFFFF, 0.5f, 1.0f, 0.5f, 0x30000u, 16, amounts, 7, objects};
        // Every plane accepts everything.
        for (float& d : slot.distances)
            d = -1e30f;
        // The camera sits in cell (1, 1) with a range of 75 cells, which covers the whole 4 x 4
        // map.
        slot.column = 1;
        slot.row = 1;
        slot.range = 75;
    }
};

std::string FoliageDescription(const std::string& body)
{
    return "<Foliage x='4' y='4' HeightBitCount='16'>" + body + "</Foliage>";
}
} // namespace

TEST(FoliageInstances, TheFourByFourExample)
{
    FoliageExample example;
    std::vector<krFoliageInstance> out(64);
    // Eight is amounts[3] for the one level-3 cell. The other cells add nothing, so the total
    // stays below the 64 slots.
    ASSERT_EQ(GenerateFoliageInstances(example.generator, example.slot, out), 8);
    // Pins the wrapping 32-bit arithmetic of seed 7 times 1664525 times the cell word 0x303E8,
    // plus 1013904223, at 1375626967.
    EXPECT_EQ(uint32_t(7u * 1664525u * 1u * 0x000303E8u * 1u + 1013904223u), 1375626967u);
    // Positions and object of the first three instances for seed 7. Each y lies above the cell's
    // height of 1000.
    const int16_t expected[3][4] = {
        {12880, 1068, 10504, 0}, {16344, 1276, 10480, 0}, {12288, 1092, 11000, 0}};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(out[size_t(i)].x, expected[i][0]) << i;
        EXPECT_EQ(out[size_t(i)].y, expected[i][1]) << i;
        EXPECT_EQ(out[size_t(i)].z, expected[i][2]) << i;
        EXPECT_EQ(out[size_t(i)].object, expected[i][3]) << i;
    }
    // The cap ends the cycle at once; an empty object list places nothing; a
    // plane that rejects the cell too.
    EXPECT_EQ(GenerateFoliageInstances(example.generator, example.slot, std::span(out).first(3)), 3);
    krFoliageGenerator noObjects = example.generator;
    // An empty weighted list leaves nothing to pick from, so no instance is written even for the
    // level-3 cell.
    noObjects.weightedObjects = {};
    EXPECT_EQ(GenerateFoliageInstances(noObjects, example.slot, out), 0);
    // One plane with a huge distance rejects the cell, so the count falls to 0.
    example.slot.distances[2] = 1e30f;
    EXPECT_EQ(GenerateFoliageInstances(example.generator, example.slot, out), 0);
}

TEST(FoliageInstances, RangeInCells)
{
    // The 75 cells fit inside a 1024 x 1024 map and come back unchanged.
    EXPECT_EQ(FoliageRangeInCells(75.0f, 0.5f, 0.5f, 1024, 1024), 75);
    // 75 is clamped to the larger side, 40, not to 16.
    EXPECT_EQ(FoliageRangeInCells(75.0f, 0.5f, 0.5f, 16, 40), 40);
    // With both scale arguments at zero the result is the side, 16.
    EXPECT_EQ(FoliageRangeInCells(75.0f, 0.0f, 0.0f, 16, 16), 16);
    // A negative distance and a NaN distance both give 0 cells.
    EXPECT_EQ(FoliageRangeInCells(-5.0f, 0.5f, 0.5f, 16, 16), 0);
    EXPECT_EQ(FoliageRangeInCells(std::nanf(""), 0.5f, 0.5f, 16, 16), 0);
}

TEST(FoliageMapImage, PaintsTheTopBitsOfTheFirstByte)
{
    // The same cell comes out of 8-, 24- and 32-bit images alike.
    for (const int32_t bits : {8, 24, 32})
    {
        const std::string file = fxfile::FoliageMapTga(4, 4, bits, 0xC0);
        std::vector<uint32_t> map(16, 0x12);
        // Bit count 2 and shift 16: the top two bits of the first byte 0xC0 are 3, written as 3 <<
        // 16 = 0x30000.
        ASSERT_TRUE(PaintFoliageMapImage({reinterpret_cast<const uint8_t*>(file.data()), file.size()}, 2, 16,
                                         4, 4, map))
            << bits;
        // Cell 5 gets 0x30000 ORed over its old 0x12, keeping the low bits.
        EXPECT_EQ(map[5], 0x30012u) << bits;
    }
}

TEST(FoliageDescription, AmountsBoxAndLayers)
{
    MemoryFileSystem files;
    ConsoleCapture console;
    files.Put(u"Map.tga", fxfile::FoliageMapTga(4, 4, 8, 0xFF));
    // Element and attribute names are matched in any letter case: foliage, X, SIZE and
    // billboardfoliage are all read.
    files.Put(u"Foliage\\Test.XML",
              "<foliage X='4' y='4' HeightBitCount='16'><Offset x='4' y='0' z='4'/><SIZE x='8' y='30' z='8'/>"
              "<Type Name='billboardfoliage' BitCount='2' Density='2' Map='Map.tga' Seed='3'>"
              "<Object Mult='3'/><MaxScale x='1' y='2' z='1'/><Object Mult='1'/><MinScale x='1' y='5' z='1'/>"
              "</Type></foliage>");
    std::unique_ptr<krFoliage> foliage =
        krFoliage::LoadDescription(NoRunningGame(), nullptr, nullptr, krString(u"Foliage\\Test.XML"));
    ASSERT_NE(foliage, nullptr);
    // The offset 4 minus half the size of 8 gives 0, so the offset names the box's corner, not its
    // centre.
    EXPECT_EQ(foliage->offset.x, 0.0f);
    EXPECT_EQ(foliage->offset.z, 0.0f);
    ASSERT_EQ(foliage->layers.size(), 1u);
    const auto& layer = static_cast<const krBillboardFoliage&>(*foliage->layers[0]);
    // With BitCount 2 there are four levels, and Density 2 yields 0, 2, 5 and 8.
    EXPECT_EQ(layer.amounts, (std::vector<int32_t>{0, 2, 5, 8}));
    // Each level's amount is reported on the console once.
    EXPECT_EQ(console.Count(u"Bit 2 -> Amount = 5"), 1);
    // The height takes bits 0 to 15, so the first layer's two bits are 16 and 17.
    EXPECT_EQ(layer.mask, 0x30000u);
    EXPECT_EQ(layer.seed, 3);
    // Mult 3 and Mult 1 expand into three copies of object 0 followed by one of object 1.
    EXPECT_EQ(layer.weightedObjects, (std::vector<int16_t>{0, 0, 0, 1}));
    // tallest follows the first object's MaxScale y of 2; the second object's MinScale y of 5 does
    // not raise it.
    EXPECT_EQ(layer.tallest, 2.0f);
    // Without a physics world no ray meets anything: no cell keeps its bits.
    EXPECT_EQ(foliage->map[5], 0u);
}

TEST(FoliageDescription, HostileInputs)
{
    // Each case is one description text, with an optional map image stored as M.tga.
    struct Case
    {
        const char* what;
        std::string text;
        std::string map;
        // Whether LoadDescription returns a foliage object; a malformed text can still build one.
        bool builds;
        // A console line that must appear exactly once for this case.
        const char16_t* line;
    };
    const Case cases[] = {
        {"no Foliage element", "<Size x='1' y='1' z='1'/>", "", false, u"Reading error in Foliage\\H.XML"},
        {"malformed", "<Foliage x='4' y='4' HeightBitCount='16'><Type Name='BillboardFoliage'>", "", true,
         u"Reading error in"},
        {"huge width", "<Foliage x='1000000' y='4' HeightBitCount='16'/>", "", false, u"Reading error in"},
        {"ByteCount 1", "<Foliage x='4' y='4' ByteCount='1' HeightBitCount='16'/>", "", false,
         u"Reading error"},
        {"HeightBitCount 40", "<Foliage x='4' y='4' HeightBitCount='40'/>", "", false, u"Reading error"},
        {"BitCount 9", FoliageDescription("<Type Name='BillboardFoliage' BitCount='9'/>"), "", false,
         u"Reading error"},
        {"bits beyond 32",
         FoliageDescription("<Type Name='BillboardFoliage' BitCount='8'/><Type "
                            "Name='BillboardFoliage' BitCount='8'/><Type Name='BillboardFoliage' "
                            "BitCount='1'/>"),
         "", false, u"Reading error"},
        {"Value7 under BitCount 2",
         FoliageDescription("<Type Name='BillboardFoliage' BitCount='2' Value7='3'/>"), "", true,
         u"Value7 ignored"},
        {"Tex0 before Shader", FoliageDescription("<Type Name='BillboardFoliage'/><Tex0 Name='a.KRT'/>"), "",
         true, u"Tex0 ignored"},
        {"scale before Object", FoliageDescription("<Type Name='BillboardFoliage'/><MaxScale y='3'/>"), "",
         true, u"MaxScale ignored"},
        {"mesh kind", FoliageDescription("<Type Name='MeshFoliage'/><Object/>"), "", true, u"Object ignored"},
        {"run-length map", FoliageDescription("<Type Name='BillboardFoliage' BitCount='2' Map='M.tga'/>"),
         fxfile::FoliageMapTga(4, 4, 8, 1, 10), false, u"Reading error in M.tga"},
        {"map too small", FoliageDescription("<Type Name='BillboardFoliage' BitCount='2' Map='M.tga'/>"),
         fxfile::FoliageMapTga(2, 4, 24, 1), false, u"Reading error in M.tga"},
        {"negative width", FoliageDescription("<Type Name='BillboardFoliage' BitCount='2' Map='M.tga'/>"),
         fxfile::FoliageMapTga(-4, 4, 32, 1), false, u"Reading error in M.tga"},
        {"truncated map", FoliageDescription("<Type Name='BillboardFoliage' BitCount='2' Map='M.tga'/>"),
         fxfile::FoliageMapTga(4, 4, 32, 1).substr(0, 60), false, u"Reading error in M.tga"},
    };
    for (const Case& c : cases)
    {
        MemoryFileSystem files;
        ConsoleCapture console;
        files.Put(u"Foliage\\H.XML", c.text);
        // An empty map string means no M.tga file is stored.
        if (!c.map.empty()) files.Put(u"M.tga", c.map);
        std::unique_ptr<krFoliage> foliage =
            krFoliage::LoadDescription(NoRunningGame(), nullptr, nullptr, krString(u"Foliage\\H.XML"));
        EXPECT_EQ(foliage != nullptr, c.builds) << c.what;
        EXPECT_EQ(console.Count(c.line), 1) << c.what;
    }
}

TEST(FoliageHeights, CellsFromTheHighestSurface)
{
    krHeightRay ray(31.0f);
    krWorldObject bare;        // foliage not enabled
    krWorldObject grassy;      // foliage enabled
    krWorldObject passThrough; // no foliage collision
    bare.foliageMask = 0x0000FFFFu;
    grassy.foliageMask = 0xFFFFFFFFu;
    passThrough.foliageMask = 0x0000FFFFu;
    passThrough.foliageCollision = false;
    // Feeds the ray one hit at height y, as the physics world would, with the hit object as
    // receiver.
    const auto contact = [&ray](krMessageReceiver* other, float y)
    {
        krContact c;
        c.otherReceiver = other;
        c.position = {0.0f, y, 0.0f, 0.0f};
        ray.OnContact(c);
    };
    // The 30-unit box height spread over 65536 height levels.
    const float step = 30.0f / 65536.0f;
    const uint32_t layerBits = 0x30000u;

    // Each Reset clears the hits of the previous case, so every case starts from an empty ray.
    ray.Reset();
    EXPECT_EQ(FoliageHeightCell(layerBits, ray, 0.0f, step, 65536), 0u) << "nothing met";

    ray.Reset();
    contact(nullptr, 15.0f);
    // A hit with no receiver counts as ground: the layer bits stay and 15 / step = 32768 is added.
    EXPECT_EQ(FoliageHeightCell(layerBits, ray, 0.0f, step, 65536), layerBits + 32768u) << "ground";

    ray.Reset();
    contact(&passThrough, 20.0f);
    // An object with foliageCollision off is skipped. With nothing else hit, the bits stay at
    // height level 0.
    EXPECT_EQ(FoliageHeightCell(layerBits, ray, 0.0f, step, 65536), layerBits) << "passed through only";

    ray.Reset();
    contact(nullptr, 15.0f);
    contact(&bare, 20.0f);
    // The highest hit wins. A foliageMask of 0x0000FFFF clears the layer bits and keeps only the
    // height.
    EXPECT_EQ(FoliageHeightCell(layerBits, ray, 0.0f, step, 65536), uint32_t(20.0f / step))
        << "on a bare object";

    ray.Reset();
    contact(&grassy, 20.0f);
    contact(&bare, 10.0f);
    // The all-ones mask keeps the layer bits at the higher grassy hit; the lower bare hit does not
    // matter.
    EXPECT_EQ(FoliageHeightCell(layerBits, ray, 0.0f, step, 65536), layerBits + uint32_t(20.0f / step))
        << "grassy";

    // The top of the box stays below the layer bits; no step, level 0.
    ray.Reset();
    contact(nullptr, 30.0f);
    // 30 / step would be 65536, and the height is clamped to 65535 so it stays below the layer
    // bits.
    EXPECT_EQ(FoliageHeightCell(layerBits, ray, 0.0f, step, 65536), layerBits + 65535u);
    EXPECT_EQ(FoliageHeightCell(layerBits, ray, 0.0f, 0.0f, 65536), layerBits);
    ray.Reset();
    contact(nullptr, -5.0f);
    // A hit below the box's bottom is clamped to level 0.
    EXPECT_EQ(FoliageHeightCell(layerBits, ray, 0.0f, step, 65536), layerBits);
}

// A description over a scripted world: ground under columns 0 and 1, a world
// object without foliage under column 2 (standing higher), nothing under
// column 3. "Foliage.TGA" shows where grass stays.
TEST(FoliageHeights, ADescriptionOverAScriptedWorld)
{
    MemoryFileSystem files;
    krPhysicsWorld physics;
    CreateTestSpace(physics, false);
    TestGameAccess access(nullptr, nullptr, &physics);
    // Half extents 1, 1, 4 at y 1 put the ground's top at y 2 and span x -0.5 to 1.5, under
    // columns 0 and 1.
    krBoxGeometry ground({1.0f, 1.0f, 4.0f, 0.0f});
    ground.SetPosition({0.5f, 1.0f, 2.0f, 0.0f});
    krWorldObject object;
    object.foliageMask = 0x0000FFFFu;
    // The block spans x 1.5 to 2.5, under column 2, with its top at y 4. Its receiver's mask
    // clears the layer bits there.
    krBoxGeometry block({0.5f, 2.0f, 4.0f, 0.0f});
    block.SetPosition({2.0f, 2.0f, 2.0f, 0.0f});
    block.receiver = &object;
    physics.AddGeometry(&ground);
    physics.AddGeometry(&block);
    // The first byte 0x40 has the top two bits 01, so each cell starts at layer level 1, 0x10000.
    files.Put(u"Map.tga", fxfile::FoliageMapTga(4, 4, 8, 0x40));
    files.Put(u"Foliage\\W.XML",
              FoliageDescription("<Offset x='2' y='0' z='2'/><Size x='4' y='10' z='4'/>"
                                 "<Type Name='BillboardFoliage' BitCount='2' Map='Map.tga'/>"));
    // OutputFoliage makes the load write Foliage.TGA. It is set back to 0 afterwards so later
    // loads write nothing.
    krVariables.Set(krString(u"OutputFoliage"), krString(u"1"));
    std::unique_ptr<krFoliage> foliage =
        krFoliage::LoadDescription(NoRunningGame(), nullptr, nullptr, krString(u"Foliage\\W.XML"));
    krVariables.Set(krString(u"OutputFoliage"), krString(u"0"));
    ASSERT_NE(foliage, nullptr);
    const float step = 10.0f / 65536.0f;
    // Row 1 of the map: ground keeps level 1 with height 2, the block leaves only height 4, and
    // the empty column is 0.
    const uint32_t expected[4] = {0x10000u + uint32_t(2.0f / step), 0x10000u + uint32_t(2.0f / step),
                                  uint32_t(4.0f / step), 0u};
    for (int32_t column = 0; column < 4; ++column)
        EXPECT_EQ(foliage->map[size_t(4 + column)], expected[column]) << column;
    // The boxes are destroyed before physics, so they are taken out of the world first.
    physics.RemoveGeometry(&ground);
    physics.RemoveGeometry(&block);

    ASSERT_TRUE(files.Has(u"Foliage.TGA"));
    const std::string& image = files.Get(u"Foliage.TGA");
    // An 18-byte TGA header followed by 16 pixels of 4 bytes.
    ASSERT_EQ(image.size(), 18u + 16u * 4u);
    // Image type 2, 4 x 4 pixels, 32 bits per pixel.
    EXPECT_EQ(image.substr(0, 18), std::string("\0\0\2\0\0\0\0\0\0\0\0\0\4\0\4\0\x20\0", 18));
    // Pixel 4, row 1 column 0 on ground, is marked 0xFF. Pixel 6, under the bare block, is 0.
    EXPECT_EQ(uint8_t(image[18 + 4 * 4]), 0xFFu);
    EXPECT_EQ(uint8_t(image[18 + 4 * 6]), 0u);
}

// The demo's description with the map levelwrite paints, built by rays
// ("DebugFoliage") over ground that carries the demo level's ground object's
// parameters: the grass layer of the level record's band and amounts, and
// grass in every cell where the record has it.
TEST(FoliageDescription, TheDemosGrass)
{
    MemoryFileSystem files;
    krPhysicsWorld physics;
    CreateTestSpace(physics, false);
    TestGameAccess access(nullptr, nullptr, &physics);
    const krLevelData level = levelfile::DemoLevel();
    krPropertyTable groundParameters;
    // The first node's properties become the ground object's parameters, so the rays meet its
    // foliage settings.
    for (const krLevelProperty& property : level.nodes[0].properties)
        groundParameters.Set(property.name, property.value);
    krWorldObject groundObject;
    groundObject.ReadParameters(groundParameters);
    // Flat ground (half extents) with its top at the foliage box's bottom.
    krBoxGeometry ground({1000.0f, 1.0f, 1000.0f, 0.0f});
    ground.SetPosition({0.0f, -1.0f, 0.0f, 0.0f});
    // Without a receiver the ground would count as plain ground whatever the demo object's mask
    // is.
    ground.receiver = &groundObject;
    physics.AddGeometry(&ground);
    std::ifstream in(krSourcePath("demo/data/Foliage/World.XML"), std::ios::binary);
    files.Put(u"Foliage\\World.XML", std::string(std::istreambuf_iterator<char>(in), {}));
    files.Put(u"Foliage\\World.tga", levelfile::DemoGrassMap());
    std::unique_ptr<krFoliage> foliage =
        krFoliage::LoadDescription(NoRunningGame(), nullptr, nullptr, krString(u"Foliage\\World.XML"));
    physics.RemoveGeometry(&ground);
    ASSERT_NE(foliage, nullptr);
    const krLevelFoliage record = levelfile::DemoGrassFoliage();
    EXPECT_EQ(foliage->width, record.width);
    EXPECT_EQ(foliage->offset.x, record.offset.x);
    ASSERT_EQ(foliage->layers.size(), 1u);
    EXPECT_EQ(foliage->layers[0]->amounts, record.layers[0].amounts);
    EXPECT_EQ(foliage->layers[0]->mask, record.layers[0].mask);
    // The record's map holds bytes and the foliage's map holds 32-bit words, four bytes each.
    ASSERT_EQ(foliage->map.size() * 4, record.map.size());
    size_t grassy = 0;
    for (size_t i = 0; i < foliage->map.size(); ++i)
    {
        uint32_t word = 0;
        // Copied out byte by byte, since the byte vector need not be aligned for a uint32_t read.
        std::memcpy(&word, &record.map[i * 4], 4);
        ASSERT_EQ(foliage->map[i], word) << "cell " << i;
        grassy += word != 0 ? 1 : 0;
    }
    // More than a tenth of the cells must hold grass, so the match is not just two empty maps.
    EXPECT_GT(grassy, foliage->map.size() / 10);
}
