// The car's settings bound to its chassis model, and the gearbox read from them.
#include "engine/core/math/krRandom.h"
#include "engine/mesh/krMesh.h"
#include "game/base/krRunningGame.h"
#include "game/cardata/krCarGearbox.h"
#include "game/cardata/krCarSettings.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/car/CarWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// One box of a test model. position places the sub-mesh, while centre and half give its bounding
// box, by default a unit cube.
struct Part
{
    std::string name;
    krVertex position;
    krVertex centre;
    krVertex half{0.5f, 0.5f, 0.5f, 0.0f};
};

// A model of these boxes (and locators) in memory, loaded as a mesh.
class BoundModel
{
public:
    // Writes a model of Car.KRS boxes into this object's memory file system and builds a mesh from
    // it. loads_ names the files ModelA, ModelB and so on, so repeated loads do not overwrite each
    // other.
    std::unique_ptr<krMesh> Load(const std::vector<Part>& parts,
                                 const std::vector<meshfile::Helper>& helpers = {})
    {
        meshfile::MeshLayout layout = carfile::BoxParts("Car.KRS");
        for (const Part& part : parts)
            carfile::AddBoxPart(layout, part.name, part.position, part.centre, part.half);
        layout.helpers = helpers;
        const std::u16string name =
            u"Vehicles\\Bound\\Model" + std::u16string(1, char16_t(u'A' + loads_++)) + u".KRM";
        files.Put(name, carfile::MeshBytes(layout));
        return std::make_unique<krMesh>(krString(name), krString(), 1);
    }

    MemoryFileSystem files;
    ConsoleCapture console;

private:
    int loads_ = 0;
};

krSubMesh& Sub(krMesh& mesh, const char16_t* name)
{
    // A missing sub-mesh fails the test, and the shared static placeholder is returned instead of
    // null. Writes to the placeholder carry over to later misses.
    krSubMesh* sub = mesh.FindSubMesh(krString(name));
    EXPECT_NE(sub, nullptr);
    static krSubMesh none;
    return sub ? *sub : none;
}

krWheelSettings Wheel(const char16_t* name, float suspensionMin = 0.0f)
{
    krWheelSettings wheel;
    wheel.Name = krString(name);
    wheel.SuspensionMin = suspensionMin;
    return wheel;
}

// Four wheel boxes of half height 0.35 at x +-1, z +-2 and this height.
std::vector<Part> FourWheels(float y)
{
    // Wheel_1 and Wheel_2 sit at z -2 and Wheel_3 and Wheel_4 at z 2, so the mean wheel is at x 0,
    // z 0 and at the given height.
    std::vector<Part> parts;
    const float x[4] = {-1.0f, 1.0f, -1.0f, 1.0f};
    const float z[4] = {-2.0f, -2.0f, 2.0f, 2.0f};
    for (int i = 0; i < 4; ++i)
        parts.push_back(
            {"Wheel_" + std::to_string(i + 1), {x[i], y, z[i], 0.0f}, {}, {0.15f, 0.35f, 0.35f, 0.0f}});
    return parts;
}

krCarSettings FourWheelSettings()
{
    // The wheel names match the parts FourWheels makes, so each wheel binds to one box.
    krCarSettings settings(NoRunningGame(), krString(u"Bound"));
    for (const char16_t* name : {u"Wheel_1", u"Wheel_2", u"Wheel_3", u"Wheel_4"})
        settings.Wheels.push_back(Wheel(name));
    return settings;
}
} // namespace

TEST(CarModelBinding, TheChassisBoxCentresTheModel)
{
    BoundModel model;
    // The two boxes whose names begin with car in either case span y 0.5 to 2.5, x -1 to 1 and z
    // -2 to 2. That gives a chassis centre of y 1.5 and half extents of 1, 1 and 2, where CAR_Top
    // alone would give a centre of 1. Binding moves every sub-mesh and locator down by 1.5: Seat
    // goes from 1 to -0.5, and DriverA's two points go from 1.5 to 0 and from 3 to 1.5.
    auto mesh = model.Load({{"CAR_Top", {}, {0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.5f, 2.0f, 0.0f}},
                            {"car_low", {}, {0.0f, 2.0f, 0.0f, 0.0f}, {0.5f, 0.5f, 1.0f, 0.0f}},
                            {"Seat", {0.0f, 1.0f, 0.0f, 0.0f}, {}}},
                           {{"DriverA", {0.5f, 1.5f, 0.0f, 0.0f}, {0.0f, 3.0f, 0.0f, 0.0f}}});
    krCarSettings settings(NoRunningGame(), krString(u"Bound"));
    settings.AttachModel(*mesh);
    EXPECT_FLOAT_EQ(settings.ChassisCentre.y, 1.5f);
    EXPECT_FLOAT_EQ(settings.ChassisHalfExtents.x, 1.0f);
    EXPECT_FLOAT_EQ(settings.ChassisHalfExtents.y, 1.0f);
    EXPECT_FLOAT_EQ(settings.ChassisHalfExtents.z, 2.0f);
    EXPECT_EQ(settings.BoxHalfExtents.z, 2.0f);
    EXPECT_FLOAT_EQ(Sub(*mesh, u"Seat").position.y, -0.5f);
    EXPECT_FLOAT_EQ(Sub(*mesh, u"Seat").boxCentre.y, -0.5f);
    EXPECT_FLOAT_EQ(mesh->GetHelpers()[0].first.y, 0.0f);
    EXPECT_FLOAT_EQ(mesh->GetHelpers()[0].second.y, 1.5f);
    // The seat is placed by the locator (and the mass centre, zero here).
    EXPECT_FLOAT_EQ(settings.DriverSeats[0].Position.x, 0.5f);
    EXPECT_TRUE(model.console.Lines().empty());

    // Applied again, the centre is zero.
    krCarSettings again(NoRunningGame(), krString(u"Bound"));
    // The first binding moved the mesh itself, so the boxes now sit around 0 and nothing is left
    // to move.
    again.AttachModel(*mesh);
    EXPECT_FLOAT_EQ(again.ChassisCentre.y, 0.0f);
}

TEST(CarModelBinding, WithoutCarBoxTheChassisIsLargeAndNothingMoves)
{
    BoundModel model;
    // No name begins with car, so the chassis falls back to half extents of 10, nothing is moved,
    // and one line names the car.
    auto mesh = model.Load({{"Body", {0.0f, 1.0f, 0.0f, 0.0f}, {}}});
    krCarSettings settings(NoRunningGame(), krString(u"Bound"));
    settings.AttachModel(*mesh);
    EXPECT_EQ(settings.ChassisHalfExtents.x, 10.0f);
    EXPECT_EQ(settings.ChassisCentre.y, 0.0f);
    EXPECT_EQ(Sub(*mesh, u"Body").position.y, 1.0f);
    EXPECT_EQ(model.console.Count(u"No CAR object in Bound"), 1);
}

TEST(CarModelBinding, WheelsTakeTheFirstVisibleSubMeshTheirNameBegins)
{
    BoundModel model;
    // Both boxes begin with WHEEL_1, which the wheel Wheel_1 matches despite case. The first is
    // hidden before binding, so the wheel takes WHEEL_1rim at x 1, y 0.3, with its half height of
    // 0.35 as the radius.
    auto mesh = model.Load({{"WHEEL_1_hidden", {5.0f, 0.0f, 0.0f, 0.0f}, {}, {0.2f, 0.9f, 0.2f, 0.0f}},
                            {"WHEEL_1rim", {1.0f, 0.3f, 2.0f, 0.0f}, {}, {0.2f, 0.35f, 0.2f, 0.0f}},
                            {"Spoiler", {0.0f, 1.0f, 2.0f, 0.0f}, {}}});
    Sub(*mesh, u"WHEEL_1_hidden").hidden = true;
    krCarSettings settings(NoRunningGame(), krString(u"Bound"));
    settings.Wheels.push_back(Wheel(u"Wheel_1", 0.1f));
    krFakeWheelSettings fake;
    fake.Name = krString(u"Spoil");
    // Spoil matches Spoiler by prefix, and the fake wheel is expected to drop by the same 0.15 as
    // the real wheel, from y 1 to 0.85.
    settings.FakeWheels.push_back(fake);
    settings.AttachModel(*mesh);
    EXPECT_EQ(settings.Wheels[0].Position.x, 1.0f);
    EXPECT_FLOAT_EQ(settings.Wheels[0].Radius, 0.35f);
    // The drop of 1.5 x SuspensionMin is taken in double: 0.3 - 0.15.
    EXPECT_EQ(settings.Wheels[0].Position.y, 0.15000001f);
    EXPECT_FLOAT_EQ(settings.FakeWheels[0].Position.y, 1.0f - 0.15f);
}

TEST(CarModelBinding, TheMassCentreIsTheFileCentreLessTheMeanWheel)
{
    BoundModel model;
    auto mesh = model.Load(FourWheels(0.3f), {{"DriverAbc", {0.0f, 1.0f, 0.0f, 0.0f}, {}}});
    krCarSettings settings = FourWheelSettings();
    // "CenterOfMassY" 0.1 is kept negated.
    settings.CenterOfMass.y = -0.1f;
    // The mass centre y of -0.2 is the file's 0.1 less the mean wheel height of 0.3. x and z stay
    // 0 because the wheels are symmetric. The locator's seat ends at 1 - 0.2 = 0.8, and the second
    // seat, with no locator, ends at the mass centre's -0.2.
    settings.AttachModel(*mesh);
    EXPECT_FLOAT_EQ(settings.MassCentre.x, 0.0f);
    EXPECT_FLOAT_EQ(settings.MassCentre.y, -0.2f);
    EXPECT_FLOAT_EQ(settings.MassCentre.z, 0.0f);
    EXPECT_FLOAT_EQ(settings.DriverSeats[0].Position.y, 0.8f);
    EXPECT_FLOAT_EQ(settings.DriverSeats[1].Position.y, -0.2f);
}

TEST(CarModelBinding, DamageObjectsTakeTheirBoxAndADrawnBreakThreshold)
{
    BoundModel model;
    std::vector<Part> parts = FourWheels(0.3f);
    // Door_L spans y 0 to 1, and Flap is a flat box at y 2 with a half height of 0.1.
    parts.push_back({"Door_L", {1.0f, 0.5f, -1.0f, 0.0f}, {}, {0.1f, 0.5f, 0.5f, 0.0f}});
    parts.push_back({"Flap", {0.0f, 2.0f, 0.0f, 0.0f}, {}, {0.5f, 0.1f, 0.5f, 0.0f}});
    auto mesh = model.Load(parts);
    krCarSettings settings = FourWheelSettings();
    settings.HP = 100.0f;
    for (const char16_t* name : {u"Door_L", u"Flap"})
    {
        krDamageObjectSettings& object = settings.DamageObjects.emplace_back();
        object.Name = krString(name);
    }
    // A preset BreakHP is kept, so only Door_L has its threshold drawn.
    settings.DamageObjects[1].BreakHP = 40.0f;
    // Seeding just before the bind makes the draw repeatable, which the second half of the test
    // relies on.
    SeedRandom(7);
    settings.AttachModel(*mesh);
    const krDamageObjectSettings& door = settings.DamageObjects[0];
    EXPECT_GE(door.BreakHP, 10.0f);
    EXPECT_LE(door.BreakHP, 60.0f);
    // With HP 100, the drawn threshold lies from 10 to 60, and RestoreHP is 1.5 times it, capped
    // at 99.
    EXPECT_FLOAT_EQ(door.RestoreHP, std::min(1.5f * door.BreakHP, 99.0f));
    EXPECT_EQ(settings.DamageObjects[1].BreakHP, 40.0f);
    // Cut at the lowest wheel centre: 0..1 becomes 0.3..1.
    EXPECT_FLOAT_EQ(door.BoxCentre.y, 0.65f);
    EXPECT_FLOAT_EQ(door.BoxHalfExtents.y, 1.0f);
    EXPECT_EQ(door.Position.x, 1.0f);
    // A flat box ends with a half height of 1.
    EXPECT_FLOAT_EQ(settings.DamageObjects[1].BoxHalfExtents.y, 1.0f);

    // The draws repeat with the seed.
    BoundModel second;
    // A new model gives a fresh file and a mesh that has not been moved yet.
    auto again = second.Load(parts);
    krCarSettings repeat = FourWheelSettings();
    repeat.HP = 100.0f;
    // resize yields default objects, as emplace_back did above, so both runs start from equal
    // settings.
    repeat.DamageObjects.resize(2);
    repeat.DamageObjects[0].Name = krString(u"Door_L");
    repeat.DamageObjects[1].Name = krString(u"Flap");
    repeat.DamageObjects[1].BreakHP = 40.0f;
    SeedRandom(7);
    repeat.AttachModel(*again);
    EXPECT_EQ(repeat.DamageObjects[0].BreakHP, door.BreakHP);
}

TEST(CarModelBinding, AFakeWheelOfNoWheelKeepsItsPlace)
{
    // Ref 9 is past the four wheels and -1 is below them, so the fake wheel has no wheel to
    // follow.
    for (const int32_t ref : {9, -1})
    {
        BoundModel model;
        std::vector<Part> parts = FourWheels(0.3f);
        parts.push_back({"Fender", {1.0f, 0.7f, 2.0f, 0.0f}, {}});
        auto mesh = model.Load(parts);
        krCarSettings settings = FourWheelSettings();
        settings.Wheels[0].SuspensionMin = 0.1f;
        krFakeWheelSettings& fake = settings.FakeWheels.emplace_back();
        fake.Name = krString(u"Fender");
        fake.Ref = ref;
        settings.AttachModel(*mesh);
        // Wheel_1's SuspensionMin of 0.1 would lower a follower, so an unchanged y of 0.7 shows
        // the fake wheel followed none. One line reports this for each ref.
        EXPECT_EQ(settings.FakeWheels[0].Position.y, 0.7f) << ref;
        EXPECT_EQ(model.console.Count(u"fake wheel Fender follows wheel"), 1) << ref;
    }
}

TEST(CarModelBinding, PartVariationsShowTheChosenOne)
{
    BoundModel model;
    auto mesh =
        model.Load({{"Spoiler_A", {}, {}}, {"Spoiler_B", {}, {}}, {"Hood_A", {}, {}}, {"Hood_B", {}, {}}});
    krCarSettings settings(NoRunningGame(), krString(u"Bound"));
    for (const char* part : {"Spoiler", "Hood"})
    {
        krCarPart& entry = settings.Parts.emplace_back();
        for (const char* variation : {"_A", "_B"})
            entry.Variations.push_back(
                {krString(), {krString::FromUtf8((std::string(part) + variation).c_str())}});
    }
    // The choice list names variation 1 for the first part only. Spoiler shows _B, Hood, with no
    // choice given, shows its first variation _A, and the other nodes are hidden.
    settings.ApplyPartVariations(*mesh, {1});
    EXPECT_TRUE(Sub(*mesh, u"Spoiler_A").hidden);
    EXPECT_FALSE(Sub(*mesh, u"Spoiler_B").hidden);
    EXPECT_FALSE(Sub(*mesh, u"Hood_A").hidden);
    EXPECT_TRUE(Sub(*mesh, u"Hood_B").hidden);
}

namespace
{
// r 0.35, DiffRatio 3.5, TorqueScalar 1, ratios 3.5, 2.5, 1.8, 1.4, 1.1, 0.9.
krCarSettings Gearbox()
{
    krCarSettings settings(NoRunningGame(), krString(u"Gears"));
    settings.Wheels.push_back(Wheel(u"Wheel_1"));
    settings.Wheels[0].Radius = 0.35f;
    settings.DiffRatio = 3.5f;
    settings.TorqueScalar = 1.0f;
    // Gear n uses index n + 1: index 0 is gear -1 and index 1, with ratio 0, is gear 0, so first
    // gear's ratio is 3.5. The 11 torque entries are read as points every 1000 rpm from 0 to
    // 10000.
    settings.GearRatio = {3.0f, 0.0f, 3.5f, 2.5f, 1.8f, 1.4f, 1.1f, 0.9f};
    settings.Torque = {0, 100, 200, 300, 400, 400, 300, 200, 100, 50, 0};
    return settings;
}
} // namespace

TEST(CarGearbox, EngineSpeedFromRoadSpeed)
{
    krCarSettings settings = Gearbox();
    settings.GearRatio[3] = 3.0f;
    // 20 / 0.35 is 57.14 rad/s at the wheel. Times DiffRatio 3.5 and gear 2's ratio 3 (index 3),
    // that is 600 rad/s, or 5729.58 rpm. Speed 0 gives the floor of 1000 rpm, and 42, about 12032
    // rpm, is held at 10000.
    EXPECT_EQ(CarEngineRpm(settings, 20.0f, 2), 5729.5776f);
    EXPECT_EQ(CarEngineRpm(settings, 0.0f, 2), 1000.0f);
    EXPECT_EQ(CarEngineRpm(settings, 42.0f, 2), 10000.0f);
    // Gears outside -1 to 6 are taken as the nearest.
    EXPECT_EQ(CarEngineRpm(settings, 20.0f, 1000), CarEngineRpm(settings, 20.0f, 6));
    EXPECT_EQ(CarEngineRpm(settings, 20.0f, -7), CarEngineRpm(settings, 20.0f, -1));
}

TEST(CarGearbox, TorqueBetweenTableEntries)
{
    krCarSettings settings = Gearbox();
    settings.Torque[1] = 100.0f;
    settings.Torque[2] = 200.0f;
    settings.TorqueScalar = 2.0f;
    // 1500 rpm lies halfway between entry 1 (100) and entry 2 (200), giving 150, which
    // TorqueScalar 2 doubles to 300. Entry 10, set to 7, gives 14 at 10000 rpm.
    EXPECT_EQ(CarTorque(settings, 1500.0f), 300.0f);
    settings.Torque[10] = 7.0f;
    EXPECT_EQ(CarTorque(settings, 10000.0f), 14.0f);
    // Outside the table: its nearest end.
    EXPECT_EQ(CarTorque(settings, 25000.0f), 14.0f);
    EXPECT_EQ(CarTorque(settings, -500.0f), 2.0f * settings.Torque[0]);
    // A NaN speed falls to the low end of the table, like a negative one.
    EXPECT_EQ(CarTorque(settings, std::numeric_limits<float>::quiet_NaN()), 2.0f * settings.Torque[0]);
}

TEST(CarGearbox, TheBestGearPullsHardest)
{
    krCarSettings settings = Gearbox();
    // The chosen gear rises with road speed: gear 1 at 5, gear 2 at 20 and gear 6 at 60.
    EXPECT_EQ(CarBestGear(settings, 20.0f), 2);
    EXPECT_EQ(CarBestGear(settings, 5.0f), 1);
    EXPECT_EQ(CarBestGear(settings, 60.0f), 6);
    // Equal forces go to the higher gear.
    krCarSettings flat = Gearbox();
    flat.GearRatio = {1, 0, 1, 1, 1, 1, 1, 1};
    flat.Torque.fill(100.0f);
    EXPECT_EQ(CarBestGear(flat, 20.0f), 6);
    // Every force below the start value: gear 1.
    flat.Torque.fill(-1e9f);
    EXPECT_EQ(CarBestGear(flat, 20.0f), 1);
}

TEST(CarGearbox, TheDriveForcePushesAgainstTheRadius)
{
    krCarSettings settings = Gearbox();
    // Torque 100 times first gear's 3.5 and DiffRatio 3.5, divided by the negated radius, is
    // -3500. Halving the last argument still leaves the force negative.
    EXPECT_FLOAT_EQ(CarDriveForce(settings, 100.0f, 1, 1.0f), 100.0f * 3.5f * 3.5f / -0.35f);
    EXPECT_LT(CarDriveForce(settings, 100.0f, 1, 0.5f), 0.0f);
}

TEST(CarGearbox, WithoutAWheelOfRadiusTheEngineIdles)
{
    // A zero, negative or infinite radius counts as no usable wheel: idle at 1000 rpm, gear 1 and
    // no force. An empty wheel list gives the same results.
    for (const float radius : {0.0f, -1.0f, std::numeric_limits<float>::infinity()})
    {
        krCarSettings settings = Gearbox();
        settings.Wheels[0].Radius = radius;
        EXPECT_EQ(CarEngineRpm(settings, 20.0f, 2), 1000.0f) << radius;
        EXPECT_EQ(CarBestGear(settings, 20.0f), 1) << radius;
        EXPECT_EQ(CarDriveForce(settings, 100.0f, 2, 1.0f), 0.0f) << radius;
    }
    krCarSettings none = Gearbox();
    none.Wheels.clear();
    EXPECT_EQ(CarEngineRpm(none, 20.0f, 2), 1000.0f);
    EXPECT_EQ(CarDriveForce(none, 100.0f, 2, 1.0f), 0.0f);
}
