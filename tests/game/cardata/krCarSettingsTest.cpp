/*
 * Tests krCarSettings: the constructor defaults, how Load moves each element of a car's XML into
 * its field with its conversion, the limit on crash sound files, the fallback to PC.XML, the
 * damage range lookup, and the camera files with their saving. CarFilesRig keeps the car's files
 * in memory. Each test writes a SettingsFile or a whole car, loads it, and then checks fields and
 * console lines. Several tests depend on the order of elements, because Load keeps state between
 * elements, such as the current hinge and the wheel template, which later elements use.
 */
#include "game/cardata/krCarSettings.h"

#include "game/camera/krCameraSettingsFile.h"
#include "tests/game/cardata/krCarSettingsTestRig.h"
#include "tests/support/krTestRunningGame.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace
{

// Compares the exact bit pattern, for values that must come out as one particular float and not
// just a close one.
uint32_t Bits(float value)
{
    return std::bit_cast<uint32_t>(value);
}

// Checks x, y and z only, each within gtest's float tolerance; w is not compared.
void ExpectVector(const krVertex& got, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(got.x, x);
    EXPECT_FLOAT_EQ(got.y, y);
    EXPECT_FLOAT_EQ(got.z, z);
}

TEST(CarSettings, TheConstructorSetsTheDefaults)
{
    const krCarSettings settings(NoRunningGame(), krString(u"Demo"));
    EXPECT_EQ(settings.Name.View(), u"Demo");
    EXPECT_EQ(settings.DamageModelCount, 1);
    EXPECT_EQ(settings.DeformRangeSq, 36.0f);
    EXPECT_EQ(settings.DeformSpacingSq, 81.0f);
    EXPECT_EQ(settings.AllowRespawn_WrongWayTime, 1e9f);
    EXPECT_EQ(settings.DestroyThresholdSq, 1e22f);
    ExpectVector(settings.DestroyMult, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(settings.SteeringAttackWii, 100000.0f);
    EXPECT_EQ(settings.MaxWheelTorque, 1e9f);
    EXPECT_EQ(settings.AccelBrakeInterpolator, 10.0f);
    EXPECT_EQ(settings.CrashSpeed, 200.0f);
    EXPECT_EQ(settings.DriverSeats[3].Character.View(), u"Characters\\Player4");
    EXPECT_EQ(settings.SeatAnimations[0].Sit.View(), u"Sit.KRA");
    EXPECT_EQ(settings.SeatAnimations[2].Boost.View(), u"Boost_Idle.KRA");
    EXPECT_TRUE(settings.EngineSound.StartsWithW(u"Audio\\NewEngineSounds\\"));
    EXPECT_EQ(settings.DefaultWheel.SteerVel1, 1.0f);
    EXPECT_EQ(settings.DefaultWheel.OversteerPower, 1.0f);
    // Right after construction there is no fake gear; completion during Load adds one, as the
    // fallback test shows.
    EXPECT_TRUE(settings.FakeGears.empty());
}

// Every element, read from the top file, the car's included wheel file and the
// shared camera file, with the conversions of each.
TEST(CarSettings, EveryElementReachesItsFieldWithItsConversion)
{
    CarFilesRig rig;
    rig.PutCar(carfile::EveryElementCar());
    // Three crash files, so the car's crash sound pattern has something to match.
    for (const char16_t* crash : {u"Audio\\Crash1.WAV", u"Audio\\Crash2.WAV", u"Audio\\Crash3.WAV"})
        rig.Put(crash, "RIFF");
    // Loads the car Every from its default PC.XML.
    const auto car = rig.Load(u"Every");
    const krCarSettings& s = *car;

    EXPECT_TRUE(s.Invulnerable && s.AlternatePhysics);
    EXPECT_FALSE(s.AllowRespawn_User || s.AllowRespawn_CarStuck || s.AllowRespawn_WrongWay ||
                 s.AllowRespawn_Ocean || s.AllowRespawn_ActionObject);
    EXPECT_EQ(s.AllowRespawn_WrongWayTime, 2.0f);
    EXPECT_EQ(s.BoostDuration, 2.5f);
    EXPECT_EQ(s.AccelSteerMult, 0.75f);
    EXPECT_EQ(s.DamageModelCount, 3);
    EXPECT_EQ(s.HP, 1000.0f);
    ASSERT_EQ(s.DamageRanges.size(), 2u);
    EXPECT_EQ(s.DamageRanges[1].HP, 37.0f);
    EXPECT_EQ(s.DamageRanges[1].DamageModel, 2);
    EXPECT_EQ(s.DamageRanges[1].HUDTexture.View(), u"HUD\\Broken.KRT");

    EXPECT_EQ(s.Mass, 1200.0f);
    ExpectVector(s.CenterOfMass, -0.25f, 0.5f, -1.0f);
    EXPECT_EQ(s.ContactFrictionAI, 1.3f);
    EXPECT_EQ(s.CarCarContactCFM, 0.002f);
    ExpectVector(s.AeroFriction, -0.1f, -0.2f, -0.3f);
    ExpectVector(s.AngularFriction, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(s.SteeringReleaseWii, 8.0f);
    EXPECT_EQ(s.AccelRelease, 10.0f);
    EXPECT_EQ(s.SpecialHandbrakeValue, 0.7f);
    EXPECT_EQ(s.RamMinSpeed, 30.0f);
    EXPECT_EQ(s.HandbrakeSteerMultiplier, 1.5f);
    EXPECT_EQ(s.MaxWheelTorque, 5000.0f);
    // A value before any RPM goes to entry 0; RPM 2999 chooses entry 2.
    EXPECT_EQ(s.Torque[0], 300.0f);
    EXPECT_EQ(s.Torque[2], 1.0f);
    EXPECT_EQ(s.GearRatio[0], 3.2f);
    EXPECT_EQ(s.GearRatio[7], 0.8f);
    ASSERT_EQ(s.FakeGears.size(), 1u);
    EXPECT_EQ(s.FakeGears[0].MaxRPM, 6000.0f);
    EXPECT_EQ(s.SpinEffects.AttachedEffect.View(), u"FX\\SpinA.xml");
    ExpectVector(s.SpinAxisMin, -1.0f, -2.0f, -3.0f);
    EXPECT_EQ(s.DelayForce, 12.0f);
    EXPECT_EQ(s.HitTime, 0.5f);
    EXPECT_EQ(s.RandomSteerEffects.Effect.View(), u"FX\\Random.xml");
    EXPECT_EQ(s.DestroyFrameCount, 9);
    EXPECT_EQ(s.DestroyThresholdSq, 100.0f);
    ExpectVector(s.DestroyMult, 2.0f, 0.0f, 3.0f);
    ASSERT_EQ(s.Weapons.size(), 2u);
    EXPECT_EQ(s.Weapons[0].ChanceFirst, 0.25f);
    EXPECT_EQ(s.Weapons[1].ChanceFirst, 0.75f);
    EXPECT_EQ(s.Weapons[1].ChanceMiddle, 0.0f);
    EXPECT_EQ(s.Weapons[1].ChanceLast, 0.5f);
    EXPECT_FALSE(s.Weapons[0].ImmedatelyShowObject);
    EXPECT_TRUE(s.Weapons[1].ImmedatelyShowObject);
    EXPECT_EQ(s.Weapons[0].ShowObject.View(), u"Gun");
    EXPECT_EQ(s.CrashSpeed, 150.0f);
    EXPECT_EQ(s.DriverSeats[2].Character.View(), u"Characters\\Driver2");
    EXPECT_EQ(s.SeatAnimations[3].Boost.View(), u"Boost3.KRA");
    EXPECT_EQ(s.DeformRangeSq, 25.0f);
    EXPECT_EQ(s.DeformSpacingSq, 49.0f);

    ASSERT_EQ(s.DamageObjects.size(), 2u);
    const krDamageObjectSettings& door = s.DamageObjects[0];
    EXPECT_TRUE(door.HideOnBreak);
    EXPECT_EQ(door.Mass, 20.0f);
    EXPECT_EQ(door.AeroFriction1, 0.2f);
    EXPECT_EQ(door.Hinges[0].Friction, 0.5f);
    ExpectVector(door.Hinges[0].Axis, 0.0f, 1.0f, 0.0f);
    // -0.7853982 is -π/4 in float, so the hinge angle is checked in radians.
    EXPECT_EQ(door.Hinges[0].AngleMin, -0.7853982f);
    EXPECT_EQ(door.Hinges[0].LimitERP, 0.3f);
    // Hinge2 chose the second hinge for the Axis after it.
    EXPECT_EQ(door.Hinges[1].CFM, 0.03f);
    ExpectVector(door.Hinges[1].Axis, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(door.BreakHP, 300.0f);
    EXPECT_EQ(door.RestoreHP, 450.0f);
    EXPECT_EQ(door.BreakEffect.View(), u"FX\\Break.xml");
    ExpectVector(door.Impulse, 1.0f, 2.0f, 3.0f);
    EXPECT_TRUE(door.NeverDestroy);
    EXPECT_EQ(Bits(door.DestroyVelocity), 0x42C7FFFFu);
    const krDamageObjectSettings& hood = s.DamageObjects[1];
    EXPECT_EQ(hood.AeroFriction0, 0.4f);
    EXPECT_EQ(hood.AeroFriction1, 0.4f);
    // The hood's two equal aero frictions come with exactly one deprecation line.
    EXPECT_EQ(rig.console.Count(u"Using deprecated <Body Friction/>"), 1);
    EXPECT_EQ(hood.BreakHP, 800.0f);
    EXPECT_EQ(hood.RestoreHP, 990.0f);

    EXPECT_EQ(s.DefaultWheel.SuspensionMin, 0.1f);
    EXPECT_EQ(s.DefaultWheel.SuspensionCenter, 0.20000002f);
    EXPECT_EQ(s.DefaultWheel.SuspensionTravel, 0.4f);
    ASSERT_EQ(s.Wheels.size(), 2u);
    const krWheelSettings& first = s.Wheels[0];
    EXPECT_EQ(first.Name.View(), u"Wheel_1");
    EXPECT_EQ(first.SuspensionCenter, 0.20000002f);
    EXPECT_EQ(first.DownForcePower, 1.5f);
    EXPECT_EQ(first.BoostFriction, 1.4f);
    EXPECT_TRUE(first.AlternateAccelDirection);
    EXPECT_EQ(first.SideFriction, 1.5f);
    EXPECT_EQ(first.OversteerPower, 0.7f);
    // 0.5235988 is π/6 in float: the steer angle is also checked in radians.
    EXPECT_EQ(first.SteerAngle0, 0.5235988f);
    EXPECT_EQ(Bits(first.SteerVel0), 0x42C7FFFFu);
    const krWheelSettings& second = s.Wheels[1];
    EXPECT_EQ(second.SuspensionMin, 0.0f);
    EXPECT_EQ(second.SuspensionCenter, 0.0f);
    EXPECT_EQ(second.SuspensionTravel, 0.4f);
    EXPECT_EQ(second.CFM, 0.005f);
    EXPECT_EQ(second.ERP, 0.2f);
    ASSERT_EQ(s.FakeWheels.size(), 2u);
    EXPECT_EQ(s.FakeWheels[0].Ref, 1);
    EXPECT_TRUE(s.FakeWheels[0].WheelPos);
    EXPECT_FALSE(s.FakeWheels[0].SteerRotation);
    EXPECT_EQ(s.FakeWheels[1].Ref, 0);
    EXPECT_FALSE(s.FakeWheels[1].WheelPos);
    EXPECT_TRUE(s.FakeWheels[1].WheelRotation && s.FakeWheels[1].SteerRotation);
    EXPECT_EQ(s.AccelBrakeMin, -0.2f);
    EXPECT_EQ(s.AccelBrakeInterpolator, 6.0f);

    // Five shared cameras, then the car's own; each placed by its numbered file.
    EXPECT_EQ(s.CameraVelDir, 0.5f);
    ASSERT_EQ(s.Cameras.size(), 6u);
    // The shared cameras' FOVs are compared after the same degree-to-radian factor the file's
    // degrees go through.
    EXPECT_FLOAT_EQ(s.Cameras[0].Data[0].FOV, 65.0f * 0.017453292f);
    EXPECT_EQ(s.Cameras[2].Attached, 1);
    const krCamMode& own = s.Cameras[5];
    ExpectVector(own.offset, 1.0f, 2.0f, 3.0f);
    ExpectVector(own.lookOffset, 0.0f, 0.5f, -1.0f);
    EXPECT_EQ(own.EntityVisible, 0);
    EXPECT_EQ(own.Attached, 1);
    // Vel0 36 is 100 in the speed unit of the cameras, within single precision.
    EXPECT_EQ(Bits(own.Vel0), 0x42C7FFFFu);
    EXPECT_NEAR(own.Vel1, 200.0f, 2e-5f);
    EXPECT_EQ(own.Data[1].FOV, 1.5707964f);
    // WorldLerp sets WorldYLerp too: the order of the two decides.
    EXPECT_EQ(own.Data[0].WorldLerp, 0.8f);
    EXPECT_EQ(own.Data[0].WorldYLerp, 0.8f);
    EXPECT_EQ(own.Data[1].WorldLerp, 0.8f);
    EXPECT_EQ(own.Data[1].WorldYLerp, 0.2f);
    EXPECT_EQ(own.Data[1].BoostFOVMult, 1.2f);
    EXPECT_EQ(own.Data[0].SkarCam, 1.0f);
    // Every numbered camera file this car needs was present.
    EXPECT_EQ(rig.console.Count(u"is missing!"), 0);

    // Sounds: only the ranges of the unnamed ones; the horn keeps its range.
    EXPECT_EQ(s.Burnout.Min, 50.0f);
    EXPECT_TRUE(s.Burnout.File.IsEmpty());
    EXPECT_EQ(s.Skid.Max, 600.0f);
    EXPECT_EQ(s.Skid.File.View(), u"Audio\\Vehicles\\Skid.WAV");
    EXPECT_EQ(s.Horn.File.View(), u"Audio\\Horn2.WAV");
    EXPECT_EQ(s.Horn.Max, 500.0f);
    EXPECT_TRUE(s.HornJammed);
    EXPECT_EQ(s.EngineSound.View(), u"Audio\\NewEngineSounds\\V8.XML");
    EXPECT_EQ(s.EngineSoundVolume, 0.8f);
    // Three matched crash files make one set; a pattern that matches nothing none.
    ASSERT_EQ(s.CrashSounds.size(), 1u);
    EXPECT_EQ(s.CrashSounds[0].Files.size(), 3u);
    EXPECT_EQ(s.CrashSounds[0].VelThresholdSq, 100.0f);
    EXPECT_EQ(s.CrashSounds[0].MaxRange, 300.0f);
    ASSERT_EQ(s.EngineSoundLayers.size(), 1u);
    EXPECT_EQ(s.EngineSoundLayers[0].Type, 1);
    EXPECT_EQ(s.EngineSoundLayers[0].RpmStart0, 2.0f);
    EXPECT_EQ(s.EngineSoundLayers[0].RpmEnd1, 3.0f);
    EXPECT_EQ(s.EngineSoundLayers[0].RpmVolume, 0.5f);
    // The settings skin: the alpha as written, the scale doubled, no menu colour.
    ASSERT_EQ(s.Skins.size(), 1u);
    EXPECT_EQ(s.Skins[0].ShadowR, 1.0f);
    EXPECT_EQ(s.Skins[0].ShadowG, 1.0f);
    EXPECT_EQ(s.Skins[0].ShadowA, 128.0f);
    EXPECT_EQ(s.Skins[0].ScaleX, 3.0f);
    EXPECT_EQ(s.Skins[0].ScaleY, 0.0f);
    EXPECT_TRUE(s.Skins[0].ShadowShader.IsEmpty());
    ASSERT_EQ(s.Parts.size(), 1u);
    ASSERT_EQ(s.Parts[0].Variations.size(), 1u);
    ASSERT_EQ(s.Parts[0].Variations[0].Nodes.size(), 3u);
    EXPECT_EQ(s.Parts[0].Variations[0].Nodes[2].View(), u"q");
    ASSERT_EQ(s.Decals.size(), 1u);
    EXPECT_EQ(s.Decals[0].Number, 3);
    EXPECT_EQ(s.Decals[0].Aspect, 2.0f);
    ASSERT_EQ(s.Decals[0].Variations.size(), 1u);
    EXPECT_EQ(s.Decals[0].Variations[0].Number, 7);
    // Without a video device the decal has no texture or shader.
    EXPECT_EQ(s.Decals[0].Variations[0].Texture, nullptr);
    EXPECT_EQ(s.Decals[0].Variations[0].Shader, nullptr);
}

TEST(CarSettings, ACrashSoundPatternKeepsItsFirst64Files)
{
    CarFilesRig rig;
    for (int i = 0; i < 70; ++i)
        rig.Put(u"Audio\\Hit" + std::u16string(krString::Format(u"%02d", i).View()) + u".WAV", "RIFF");
    carfile::SettingsFile file;
    file.Add("CrashSound", {{"FileName", "Audio\\Hit*.WAV"}});
    rig.PutSettings(file);
    const auto car = rig.Load();
    ASSERT_EQ(car->CrashSounds.size(), 1u);
    EXPECT_EQ(car->CrashSounds[0].Files.size(), 64u);
    EXPECT_EQ(rig.console.Count(u"matches more than 64 files"), 1);
}

TEST(CarSettings, LoadFallsBackToPcXmlAndNoFileKeepsTheDefaults)
{
    CarFilesRig rig;
    carfile::SettingsFile file;
    file.Add("Chassis", {{"Mass", "900"}});
    rig.PutSettings(file);
    // Other.XML is never written, so the settings come from the car's PC.XML instead.
    const auto found = rig.Load(u"Test", u"Other.XML");
    EXPECT_EQ(found->Mass, 900.0f);
    // Completion gave the fake gear and the damage range.
    ASSERT_EQ(found->FakeGears.size(), 1u);
    EXPECT_EQ(found->FakeGears[0].MaxSpeed, 500.0f);
    EXPECT_EQ(found->FakeGears[0].MaxRPM, 5000.0f);
    ASSERT_EQ(found->DamageRanges.size(), 1u);
    EXPECT_EQ(found->DamageRanges[0].HP, 1.0f);

    // The car Nobody has no files at all: completion adds neither a fake gear nor a damage range,
    // and no console line is printed.
    const auto missing = rig.Load(u"Nobody", u"PC.XML");
    EXPECT_TRUE(missing->FakeGears.empty());
    EXPECT_TRUE(missing->DamageRanges.empty());
    EXPECT_TRUE(rig.console.Lines().empty());

    // A second load appends to the lists but starts the cameras afresh.
    file.Add("FakeGear").Add("Camera");
    rig.PutSettings(file);
    found->Load(krString(u"PC.XML"));
    found->Load(krString(u"PC.XML"));
    EXPECT_EQ(found->FakeGears.size(), 3u);
    EXPECT_EQ(found->Cameras.size(), 1u);
}

TEST(CarSettings, FindDamageRangeGivesTheDeepestStageReached)
{
    krCarSettings settings(NoRunningGame(), krString(u"Test"));
    // With no ranges at all, and with a single range whatever the health, the result is 0.
    EXPECT_EQ(settings.FindDamageRange(5.0f), 0);
    settings.DamageRanges.resize(1);
    EXPECT_EQ(settings.FindDamageRange(-5.0f), 0);
    settings.DamageRanges.clear();
    for (const float hp : {100.0f, 75.0f, 50.0f, 25.0f})
        settings.DamageRanges.push_back({hp, 0, {}, {}, {}});
    const struct
    {
        float health;
        int32_t range;
    } cases[] = {{60.0f, 1}, {50.0f, 2}, {20.0f, 3}, {80.0f, 0}, {75.0f, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(settings.FindDamageRange(c.health), c.range) << c.health;
}

TEST(CarSettings, TheCurrentHingeCarriesOverWithinALoadAndStartsAtZeroWithEachLoad)
{
    CarFilesRig rig;
    carfile::SettingsFile file;
    // Hinge2 picks hinge 1 in object A. The Axis after B is still applied to hinge 1, so the
    // choice carries over to the next damage object.
    file.Add("DamageObject", {{"Name", "A"}}).Add("Hinge2").Add("DamageObject", {{"Name", "B"}});
    file.Add("Axis", {{"x", "1"}});
    rig.PutSettings(file);
    auto car = rig.Load();
    ASSERT_EQ(car->DamageObjects.size(), 2u);
    EXPECT_EQ(car->DamageObjects[1].Hinges[1].Axis.x, 1.0f);

    carfile::SettingsFile next;
    next.Add("DamageObject", {{"Name", "C"}}).Add("Axis", {{"x", "1"}});
    rig.PutSettings(next, u"Next.XML");
    // A new Load starts again at hinge 0, so C's axis goes to Hinges[0] and leaves Hinges[1] at
    // zero.
    car->Load(krString(u"Next.XML"));
    ASSERT_EQ(car->DamageObjects.size(), 3u);
    EXPECT_EQ(car->DamageObjects[2].Hinges[0].Axis.x, 1.0f);
    EXPECT_EQ(car->DamageObjects[2].Hinges[1].Axis.x, 0.0f);
}

TEST(CarSettings, TheBattleCamerasReplaceTheCommonOnesInBattleGames)
{
    CarFilesRig rig;
    TestRunningGame game;
    rig.mission = &game;
    carfile::SettingsFile file;
    file.Add("File", {{"Name", "common_cameras.xml"}});
    rig.PutSettings(file);
    carfile::SettingsFile common, battle;
    common.Add("Camera", {{"FOV0", "10"}});
    battle.Add("Camera", {{"FOV0", "20"}});
    rig.Put(u"Vehicles\\common_cameras.xml", common.Text());
    // The battle variant sits next to the common file. The cases show it replaces the common
    // cameras for Bigbattle, Battle and MonsterTrucks only.
    rig.Put(u"Vehicles\\Common_Cameras_Battle.xml", battle.Text());
    const struct
    {
        int32_t gameType;
        float fovDegrees;
    } cases[] = {{krGameTypeRace, 10.0f},
                 {krGameTypeBigbattle, 20.0f},
                 {krGameTypeBattle, 20.0f},
                 {krGameTypeMonsterTrucks, 20.0f},
                 {krGameTypeStuntman, 10.0f}};
    for (const auto& c : cases)
    {
        game.options.gameType = c.gameType;
        const auto car = rig.Load();
        ASSERT_EQ(car->Cameras.size(), 1u) << c.gameType;
        EXPECT_FLOAT_EQ(car->Cameras[0].Data[0].FOV, c.fovDegrees * 0.017453292f) << c.gameType;
    }

    // "ForcedGameType" decides, and becomes the game's type.
    game.options.gameType = krGameTypeRace;
    // As the final expectation shows, the value 3 is read as krGameTypeBigbattle and written into
    // the game's options.
    rig.Set(u"ForcedGameType", u"3");
    const auto forced = rig.Load();
    EXPECT_FLOAT_EQ(forced->Cameras[0].Data[0].FOV, 20.0f * 0.017453292f);
    EXPECT_EQ(game.options.gameType, krGameTypeBigbattle);
}

TEST(CarSettings, CamerasReadTheirNumberedFilesOfBothVersions)
{
    CarFilesRig rig;
    krCamMode old;
    old.offset = {1.0f, 2.0f, 3.0f, 9.0f};
    old.rotation = {0.0f, 0.6f, 0.0f, 0.8f};
    old.lookOffset = {4.0f, 5.0f, 6.0f, 9.0f};
    // 1.CAM is in the older format: its offset and lookOffset come back with w cleared to 0, while
    // 2.CAM in the current format keeps w = 2.
    rig.Put(u"Vehicles\\Test\\1.CAM", carfile::OldCameraFile(old));
    krCamMode current = old;
    current.offset.w = 2.0f;
    WriteCameraSettingsFile(krString(u"Vehicles\\Test\\2.CAM"), current);
    carfile::SettingsFile file;
    // Three Camera elements: the first two read 1.CAM and 2.CAM, and the third finds no 3.CAM.
    file.Add("Camera").Add("Camera").Add("Camera", {{"FOV1", "90"}});
    rig.PutSettings(file);
    auto car = rig.Load();
    ASSERT_EQ(car->Cameras.size(), 3u);
    ExpectVector(car->Cameras[0].offset, 1.0f, 2.0f, 3.0f);
    EXPECT_EQ(car->Cameras[0].offset.w, 0.0f);
    EXPECT_EQ(car->Cameras[0].lookOffset.w, 0.0f);
    EXPECT_EQ(car->Cameras[0].rotation.y, 0.6f);
    EXPECT_EQ(car->Cameras[1].offset.w, 2.0f);
    // The third has no file: its placement keeps the defaults, its attributes apply.
    EXPECT_EQ(rig.console.Count(u"Vehicles\\Test\\3.CAM is missing!"), 1);
    EXPECT_EQ(car->Cameras[2].offset.y, 0.0f);
    // FOV1 90 is read in degrees and stored as π/2 radians, which is 1.5707964 in float.
    EXPECT_EQ(car->Cameras[2].Data[1].FOV, 1.5707964f);

    // Saving writes the cameras there are, each with its big-endian copy.
    car->Cameras[2].offset = {1.0f, 2.0f, 3.0f, 0.0f};
    SaveCarCameras(*car);
    // There are only three cameras, so no 4.CAM is written.
    EXPECT_FALSE(rig.files.Has(u"Vehicles\\Test\\4.CAM"));
    const std::string copy = rig.files.Get(u"Vehicles\\Test\\3.CAMWii");
    // The big-endian copy is 55 bytes, the same size as the little-endian 1.CAM checked below.
    ASSERT_EQ(copy.size(), 55u);
    EXPECT_EQ(copy.substr(0, 11), std::string("KR2\0\0\0\x04\x3f\x80\0\0", 11));
    EXPECT_EQ(rig.files.Get(u"Vehicles\\Test\\1.CAM").size(), 55u);
}

TEST(CarSettings, WheelsCopyTheTemplateAsItIsWhenTheyAreRead)
{
    CarFilesRig rig;
    carfile::SettingsFile file;
    file.Add("Wheel", {{"Name", "A"}}).Add("Wheels", {{"CFM", "0.01"}}).Add("Wheel", {{"Name", "B"}});
    file.Add("Wheels", {{"Min", "0.1"}, {"Max", "0.5"}, {"Center", "0.3"}}).Add("Wheel").Add("Wheel");
    rig.PutSettings(file);
    const auto car = rig.Load();
    ASSERT_EQ(car->Wheels.size(), 4u);
    // A wheel copies the template as it stands when the wheel is read. A comes before the CFM is
    // set and keeps 0; B gets 0.01 but keeps zero suspension, because the suspension values are
    // set after it.
    EXPECT_EQ(car->Wheels[0].CFM, 0.0f);
    EXPECT_EQ(car->Wheels[1].CFM, 0.01f);
    for (size_t i = 2; i < 4; ++i)
    {
        // Min 0.1, Max 0.5 and Center 0.3 give a minimum of 0.1, a travel of 0.4 (0.5 − 0.1) and a
        // centre of 0.20000002, which fits 0.3 − 0.1 rounded in float.
        EXPECT_EQ(car->Wheels[i].SuspensionMin, 0.1f);
        EXPECT_EQ(car->Wheels[i].SuspensionCenter, 0.20000002f);
        EXPECT_EQ(car->Wheels[i].SuspensionTravel, 0.4f);
    }
    EXPECT_EQ(car->Wheels[1].SuspensionTravel, 0.0f);
}

TEST(CarSettings, NamesOfElementsAndAttributesIgnoreCase)
{
    CarFilesRig rig;
    carfile::SettingsFile file;
    file.Add("CARSETTINGS", {{"INVULNERABLE", "1"}}).Add("chassis", {{"centerofmassy", "-0.5"}});
    rig.PutSettings(file);
    const auto car = rig.Load();
    EXPECT_TRUE(car->Invulnerable);
    // The y of the centre of mass is stored with its sign flipped: -0.5 in the file reads 0.5.
    EXPECT_EQ(car->CenterOfMass.y, 0.5f);
}

} // namespace
