/*
 * Tests the reading of .KRC car model files into catalogue entries, and the helpers that work on a
 * car's chassis model. FillModel sets the demo values plus fields that differ from the version
 * defaults. Read puts the bytes into the rig's memory file system, lists the car models and
 * returns the entry by name. The cases cover a round trip at version 14, the defaults of older
 * versions, a cut at every byte, counts the file cannot hold, short or foreign files, a failed
 * write, bounds taken from a chassis model, and hiding nodes named boost.
 */
#include "engine/core/io/krMemoryStream.h"
#include "engine/mesh/krMesh.h"
#include "tests/game/cardata/krCarCatalogueTestRig.h"
#include "tools/mesh/MeshWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// The demo's numbers with a gear count that differs from the ratios' count.
void FillModel(krCarDescription& model, const char16_t* name = u"Test")
{
    carfile::FillDemoModel(model);
    model.Name = krString(name);
    // The demo's eight ratios against a GearCount of 3 show that the count is read back as stored,
    // not taken from the list's length.
    model.GearCount = 3;
    model.HitPointScale = 1.5f;
    model.TorqueScale = 0.8f;
    model.BrakePower = 2.0f;
    model.SteeringAngle = 0.5f;
    model.AccelLayer2MinRpm = 2500.0f;
    model.BurnoutVolume2 = 0.4f;
    model.CollisionCFM = 0.002f;
    model.TopSpeed = 250.0f;
    model.Weight = 1600.0f;
    model.Class = 3;
    model.BlurSpeed2 = 160.0f;
    model.DriftVelocityRange = 300.0f;
    model.DriftDamper = 0.5f;
    model.RollFix = 0.25f;
}

krCarDescription& Read(CatalogueRig& rig, const std::string& bytes, const char16_t* name = u"Test")
{
    rig.files.Put(u"Vehicles\\" + std::u16string(name) + u".KRC", bytes);
    // Tests that read a second car empty the catalogue first, so it is built again from the files.
    ListCarModels();
    return rig.Entry(name);
}

TEST(CarModelFile, Version14RoundTripsEveryFieldAndKeepsTheGearCount)
{
    CatalogueRig rig;
    krCarDescription model;
    FillModel(model);
    const std::string bytes = carfile::ModelFileBytes(model);
    // The current writer gives 359 bytes plus 4 per list value (8 ratios and 11 torque entries),
    // and the same bytes as writing version 14 explicitly.
    EXPECT_EQ(bytes.size(), 359u + 4u * (8u + 11u));
    EXPECT_EQ(bytes, carfile::OldModelFileBytes(model, 14));
    const krCarDescription& read = Read(rig, bytes);
    EXPECT_EQ(read.GearCount, 3);
    EXPECT_EQ(read.GearRatios, model.GearRatios);
    EXPECT_EQ(read.Torque, model.Torque);
    EXPECT_EQ(read.HitPointScale, 1.5f);
    EXPECT_EQ(read.TorqueScale, 0.8f);
    // Mass keeps the demo's 1500, while Weight carries the 1600 set in FillModel.
    EXPECT_EQ(read.Mass, 1500.0f);
    EXPECT_EQ(read.TrafficMultiplier, 1);
    EXPECT_EQ(read.BrakePower, 2.0f);
    EXPECT_EQ(read.SteeringAngle, 0.5f);
    EXPECT_EQ(read.AccelLayer2MinRpm, 2500.0f);
    EXPECT_EQ(read.BurnoutVolume2, 0.4f);
    EXPECT_EQ(read.CollisionCFM, 0.002f);
    EXPECT_EQ(read.TopSpeed, 250.0f);
    EXPECT_EQ(read.Weight, 1600.0f);
    EXPECT_EQ(read.Class, 3);
    EXPECT_EQ(read.BodyCentre.y, 1.25f);
    EXPECT_EQ(read.WheelPositions[3].z, 1.5f);
    EXPECT_EQ(read.WheelPositions[3].w, 1.0f);
    EXPECT_EQ(read.WheelRadii[2], 0.35f);
    EXPECT_EQ(read.RearAxleCentre.z, 1.5f);
    EXPECT_EQ(read.BlurSpeed2, 160.0f);
    EXPECT_EQ(read.DriftVelocityRange, 300.0f);
    EXPECT_EQ(read.DriftDamper, 0.5f);
    EXPECT_EQ(read.RollFix, 0.25f);
    EXPECT_TRUE(rig.console.Lines().empty());
}

TEST(CarModelFile, OlderVersionsTakeTheirDefaultsAndBelow8SaySo)
{
    CatalogueRig rig;
    krCarDescription model;
    FillModel(model);
    // Version 9 takes defaults for the newer fields, among them HitPointScale 1 and RollFix 0, and
    // prints no old-format line.
    const krCarDescription& nine = Read(rig, carfile::OldModelFileBytes(model, 9), u"Nine");
    EXPECT_EQ(nine.BodyCentre.y, 1.25f);
    EXPECT_EQ(nine.HitPointScale, 1.0f);
    EXPECT_EQ(nine.BlurSpeed1, 50.0f);
    EXPECT_EQ(nine.BlurSpeed2, 150.0f);
    EXPECT_EQ(nine.BlurAmount2, 0.5f);
    EXPECT_EQ(nine.BoostBlurScale, 2.0f);
    EXPECT_EQ(nine.DriftStartVelocity, 30.0f);
    EXPECT_EQ(nine.DriftVelocityRange, 275.0f);
    EXPECT_EQ(nine.DriftDamper, 0.0f);
    EXPECT_EQ(nine.RollFix, 0.0f);
    EXPECT_EQ(rig.console.Count(u"is old format"), 0);

    // The earlier cars' files stay in the rig, so the old-format checks name the file.
    ClearCarCatalogueForTests();
    const krCarDescription& five = Read(rig, carfile::OldModelFileBytes(model, 5), u"Five");
    // Version 5 has no separate Weight and takes the Mass value. Class 3 is still read, but
    // BodyCentre is not.
    EXPECT_EQ(five.Weight, five.Mass);
    EXPECT_EQ(five.Class, 3);
    EXPECT_EQ(five.BodyCentre.y, 0.0f);
    EXPECT_EQ(rig.console.Count(u"Vehicles\\Five.KRC is old format"), 1);

    ClearCarCatalogueForTests();
    const krCarDescription& four = Read(rig, carfile::OldModelFileBytes(model, 4), u"Four");
    EXPECT_EQ(four.AccelLayer2MinRpm, 2500.0f);
    EXPECT_EQ(four.BurnoutSpeed1, 100.0f);
    EXPECT_EQ(four.BurnoutSpeed2, 200.0f);
    EXPECT_EQ(four.BurnoutVolume1, 1.0f);
    EXPECT_EQ(four.BurnoutVolume2, 0.3f);
    EXPECT_EQ(four.CollisionCFM, 0.001f);
    EXPECT_EQ(four.Time0To100, 3.2f);
    // At version 4, Class falls to its default of 1, although FillModel set 3.
    EXPECT_EQ(four.Class, 1);
    EXPECT_EQ(rig.console.Count(u"Vehicles\\Four.KRC is old format"), 1);

    ClearCarCatalogueForTests();
    const krCarDescription& zero = Read(rig, carfile::OldModelFileBytes(model, 0), u"Zero");
    EXPECT_EQ(zero.Mass, 1500.0f);
    EXPECT_EQ(zero.BrakePower, 1.0f);
    EXPECT_EQ(zero.SteeringAngle, 0.66f);
    EXPECT_EQ(zero.TorqueScale, 1.0f);
    EXPECT_EQ(zero.AccelLayer1PitchRpm, 6000.0f);
    // Even version 0 reads without a reading error, keeping Mass at 1500.
    EXPECT_EQ(rig.console.Count(u"Reading error"), 0);
}

TEST(CarModelFile, EveryTruncationKeepsTheDefaultsFromTheCutOn)
{
    krCarDescription model;
    FillModel(model);
    // Three ratios keep the file short, so a partial list would show as a size other than 0 or 3.
    model.GearRatios.resize(3);
    for (const int32_t version : {14, 9, 4, 0})
    {
        const std::string whole = carfile::OldModelFileBytes(model, version);
        // Every cut from byte 10 up to one byte short of the whole file must cost exactly one
        // reading-error line. Below version 8 an old-format line may be added.
        for (size_t size = 10; size < whole.size(); ++size)
        {
            CatalogueRig rig;
            const krCarDescription& read = Read(rig, whole.substr(0, size));
            EXPECT_EQ(rig.console.Count(u"Reading error in Vehicles\\Test.KRC"), 1) << version << " " << size;
            EXPECT_LE(rig.console.Lines().size(), version < 8 ? 2u : 1u) << version << " " << size;
            EXPECT_TRUE(read.GearRatios.empty() || read.GearRatios.size() == 3u) << size;
            EXPECT_TRUE(read.Torque.empty() || read.Torque.size() == 11u) << size;
            EXPECT_EQ(read.RollFix, 0.0f) << size;
            // The list cut inside keeps its default, and so does everything after it.
            if (read.Torque.empty()) { EXPECT_EQ(read.Mass, 0.0f) << size; }
        }
    }
}

TEST(CarModelFile, CountsTheFileCannotHoldKeepTheDefaults)
{
    krCarDescription model;
    FillModel(model);
    const std::string whole = carfile::ModelFileBytes(model);
    const int32_t ratios = int32_t(model.GearRatios.size());
    const int32_t torques = int32_t(model.Torque.size());
    // One more than fits: the values of both lists and every field after them.
    const int32_t fits = int32_t(whole.size() - 31) / 4;
    // Each bad count goes once into the gear count and once into the torque count. A bad gear
    // count leaves both lists empty. A bad torque count still leaves the ratios read in full.
    for (const int32_t count : {-1, 0x7FFFFFFF, fits + 1})
        for (const bool gears : {true, false})
        {
            CatalogueRig rig;
            const std::string bytes = gears ? carfile::OldModelFileBytes(model, 14, count)
                                            : carfile::OldModelFileBytes(model, 14, {}, count);
            const krCarDescription& read = Read(rig, bytes);
            EXPECT_EQ(rig.console.Count(u"Reading error in Vehicles\\Test.KRC"), 1) << count << gears;
            EXPECT_TRUE(read.Torque.empty()) << count << gears;
            EXPECT_EQ(read.Mass, 0.0f) << count << gears;
            if (gears) { EXPECT_TRUE(read.GearRatios.empty()) << count; }
            if (!gears) { EXPECT_EQ(int32_t(read.GearRatios.size()), ratios) << count; }
        }
    EXPECT_EQ(torques, 11);
}

TEST(CarModelFile, AShortOrForeignFileGivesAnEntryOfDefaultsOnly)
{
    krCarDescription model;
    FillModel(model);
    std::string foreign = carfile::ModelFileBytes(model);
    // Changing the first byte makes the file foreign, and the other case cuts the file to 9 bytes,
    // one below the smallest cut tried above.
    foreign[0] = 'X';
    for (const std::string& bytes : {carfile::ModelFileBytes(model).substr(0, 9), foreign})
    {
        CatalogueRig rig;
        // Skins.XML is present, yet the entry is expected to stay without skins, chassis models,
        // cameras or parts, and without any console line.
        rig.files.Put(u"Vehicles\\Test\\Skins.XML", "<Car><Skin Name=\"Red\"/></Car>");
        const krCarDescription& read = Read(rig, bytes);
        EXPECT_EQ(read.Name.View(), u"Test");
        EXPECT_EQ(read.Mass, 0.0f);
        EXPECT_TRUE(read.Skins.empty() && read.ChassisModels.empty() && read.Cameras.empty() &&
                    read.Parts.empty());
        EXPECT_TRUE(rig.console.Lines().empty());
        // Without a chassis model or a skin the geometry is not recomputed.
        CarCatalogue().GetEntry(0).RecomputeBounds();
        EXPECT_FALSE(read.BoundsRecomputed);
    }
}

TEST(CarModelFile, WritingWhereNoFileSystemTakesTheFileSaysSo)
{
    // No rig is made here, only a console capture, so nothing in the test provides a file system
    // to take the write.
    ConsoleCapture console;
    krCarDescription model;
    FillModel(model, u"Nowhere");
    model.WriteModelFile();
    EXPECT_EQ(console.Count(u"Vehicles\\Nowhere.KRC could not be written"), 1);
}

// A chassis model with a CAR box, four wheel nodes at the given height and a
// boost node.
std::string ChassisModel(float wheelY, bool withBody)
{
    // Both geometries share one triangle. The body box is centred at y 1 with half extents 1, 1
    // and 2, and the wheel box has half extents 0.3, 0.35 and 0.35. CAR_Body refers to the body
    // geometry, while the wheel and boost nodes refer to the wheel geometry, through the last
    // field of each sub-mesh.
    meshfile::MeshLayout layout;
    layout.bufferSets.push_back(meshfile::PositionSet({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}}, {0, 1, 2}));
    layout.materials.push_back({"Stone.KRS", {}, {}});
    meshfile::Geometry body;
    body.centre = {0.0f, 1.0f, 0.0f};
    body.halfExtents = {1.0f, 1.0f, 2.0f};
    body.groups.push_back({0, 0, 0, 3, 0, 3});
    meshfile::Geometry wheel = body;
    wheel.centre = {};
    wheel.halfExtents = {0.3f, 0.35f, 0.35f};
    layout.geometries = {body, wheel};
    if (withBody) layout.subMeshes.push_back({"CAR_Body", {}, {}, {}, "", 0});
    const float x[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
    const float z[4] = {-1.5f, -1.5f, 1.5f, 1.5f};
    for (int i = 0; i < 4; ++i)
        layout.subMeshes.push_back(
            {"WHEEL_" + std::to_string(i + 1), {x[i], wheelY, z[i], 0.0f}, {}, {}, "", 1});
    layout.subMeshes.push_back({"Boost_Flame", {}, {}, {}, "", 1});
    const std::vector<uint8_t> bytes = meshfile::WriteMesh(layout);
    return std::string(bytes.begin(), bytes.end());
}

TEST(CarModelFile, TheBoundsComeFromTheCarBoxRaisedToTheWheelsOnce)
{
    CatalogueRig rig;
    krCarDescription model;
    FillModel(model);
    // Zeroing the body box makes the values written by RecomputeBounds visible.
    model.BodyCentre = model.BodyHalfExtents = {};
    rig.files.Put(u"Vehicles\\Test\\Chassis1.KRM", ChassisModel(0.5f, true));
    krCarDescription& entry = Read(rig, carfile::ModelFileBytes(model));
    entry.RecomputeBounds();
    // Only one console line appears across the two calls.
    entry.RecomputeBounds();
    EXPECT_EQ(rig.console.Count(u"Recomputing bounds for Test"), 1);
    // The CAR box spans y 0 to 2. Raised at the bottom to the wheel height of 0.5, it spans 0.5 to
    // 2, giving a centre of 1.25 and a half height of 0.75, while the half z stays 2. The front
    // wheels give the front axle its z of -1.5.
    EXPECT_FLOAT_EQ(entry.BodyCentre.y, 1.25f);
    EXPECT_FLOAT_EQ(entry.BodyHalfExtents.y, 0.75f);
    EXPECT_FLOAT_EQ(entry.BodyHalfExtents.z, 2.0f);
    EXPECT_FLOAT_EQ(entry.WheelRadii[0], 0.35f);
    EXPECT_FLOAT_EQ(entry.WheelPositions[3].x, 1.0f);
    EXPECT_FLOAT_EQ(entry.FrontAxleCentre.z, -1.5f);
    EXPECT_FLOAT_EQ(entry.AxleMiddle.y, 0.5f);

    // Without CAR nodes the body box stays as it was.
    ClearCarCatalogueForTests();
    rig.files.Put(u"Vehicles\\Bare\\Chassis1.KRM", ChassisModel(0.5f, false));
    // FillModel, called again, restores the demo body box that the Bare entry is expected to keep.
    FillModel(model, u"Bare");
    krCarDescription& bare = Read(rig, carfile::ModelFileBytes(model), u"Bare");
    bare.RecomputeBounds();
    EXPECT_EQ(bare.BodyCentre.y, 1.25f);
    EXPECT_EQ(bare.BodyHalfExtents.x, 1.0f);
    EXPECT_EQ(rig.console.Count(u"has no CAR node"), 1);
}

TEST(CarModelFile, HideBoostNodesHidesTheNodesNamedBoost)
{
    CatalogueRig rig;
    rig.files.Put(u"Vehicles\\Test\\Chassis1.KRM", ChassisModel(0.5f, true));
    // A null mesh is passed first, and the test carries on after it.
    HideBoostNodes(nullptr);
    krMesh mesh(krString(u"Vehicles\\Test\\Chassis1.KRM"));
    HideBoostNodes(&mesh);
    for (const krSubMesh& node : mesh.GetSubMeshes())
        EXPECT_EQ(node.hidden, node.name.StartsWithW(u"boost")) << std::string(node.name.ToUtf8());
}

} // namespace
