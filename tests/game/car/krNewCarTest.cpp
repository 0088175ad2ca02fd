// A car built from its files: settings, model, wheels, sounds, engine sound and
// fake gears, the archive mounted only while the car loads.
#include "engine/core/base/krMessageNameRegistry.h"
#include "engine/core/io/krFile.h"
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMesh.h"
#include "game/base/krEffectsVolumeGroup.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/car/krCarTestRig.h"
#include "tests/support/krFileTestMount.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

namespace
{
// The car's sounds exist (their bytes are never read).
void PutCarSounds(CarRig& rig)
{
    // Creates empty files under the sound names the car loads. This includes Mine.WAV, which only
    // the crash sound test names.
    for (const char16_t* name :
         {u"Audio\\Vehicles\\Burnout.WAV", u"Audio\\Vehicles\\Gear.WAV", u"Audio\\Vehicles\\Skid.WAV",
          u"Audio\\Vehicles\\Horn.WAV", u"Audio\\Mine.WAV"})
        rig.files.Put(name, "");
}

// Looks up a chassis sub-mesh by name through the test-only field access. Callers dereference the
// result, so they pass only names the test car has.
krSubMesh* FindSubMesh(krNewCar& car, const char16_t* name)
{
    return krCarInternals::Fields(car).chassisMesh->FindSubMesh(krString(name));
}
} // namespace

// Builds the unchanged test car with audio and its sound files, then checks the starting state it
// keeps, field by field.
TEST(NewCar, TheDemoCarIsBuiltWhole)
{
    CarRig rig;
    CarSoundAudio& audio = rig.WithAudio();
    rig.PutCar(TestCar());
    PutCarSounds(rig);
    const auto car = rig.Build();
    EXPECT_TRUE(car->IsValid());
    // None of these texts may appear on the console: no missing object or file, no read error and
    // no refusal.
    for (const char16_t* line : {u"No CAR object", u"is missing", u"Reading error", u"cannot be built"})
        EXPECT_EQ(rig.console.Count(line), 0)
            << std::string(line, line + std::char_traits<char16_t>::length(line));

    // A new car stands braked: every byte zero but the brake's 1.0.
    uint8_t bytes[sizeof(krCarControls)];
    // The controls are compared as raw bytes. The float 1.0 is stored as 00 00 80 3F on a
    // little-endian target, so 0x80 and 0x3F in bytes 6 and 7 place the brake at bytes 4 to 7,
    // with every other control zero.
    std::memcpy(bytes, &krCarInternals::Inputs(*car).controls, sizeof(bytes));
    for (size_t i = 0; i < sizeof(bytes); ++i)
        EXPECT_EQ(bytes[i], (i == 6 ? 0x80 : i == 7 ? 0x3F : 0)) << i;
    // The controls last sent over the network start all zero, so the brake's 1.0 is not among
    // them.
    std::memcpy(bytes, &car->NetState().SentControls(), sizeof(bytes));
    EXPECT_EQ(std::count(std::begin(bytes), std::end(bytes), 0), int(sizeof(bytes)));

    // A new car starts at health 1000, with no damage stage, no weapon, no last weapon and no
    // player.
    EXPECT_EQ(car->Condition().Health(), 1000.0f);
    EXPECT_EQ(car->Condition().DamageStage(), -1);
    EXPECT_EQ(car->Weapon(), -1);
    EXPECT_EQ(krCarInternals::Fields(*car).lastWeapon, -1);
    EXPECT_EQ(car->Crew().PlayerIndex(), -1);
    EXPECT_EQ(krCarInternals::Fields(*car).killMoveTime, 10000.0f);
    EXPECT_EQ(car->Aids().BoostAmount(), 1.0f);
    EXPECT_EQ(car->Looks().HeadlightsOn(), 1);
    // The default destroy history holds six entries; the settings test shows FrameCount 0 giving
    // one.
    EXPECT_EQ(car->Condition().DestroyHistory().size(), 6u);
    // Effect variable ids are compared as raw 32-bit values, and every slot's value starts at -1.
    EXPECT_EQ(uint32_t(car->Looks().EffectVars()[krCarVarHeadLight].id), 0x044BBF51u);
    EXPECT_EQ(uint32_t(car->Looks().EffectVars()[krCarVarBoostLight].id), 0x3B78BC6Du);
    EXPECT_EQ(uint32_t(car->Looks().EffectVars()[krCarVarAlive].id), 0x06E7A89Eu);
    EXPECT_EQ(uint32_t(car->Looks().EffectVars()[krCarVarTireSmoke0].id), 0xCD427638u);
    for (const krCarEffectVar& slot : car->Looks().EffectVars())
        EXPECT_EQ(slot.value, -1.0f);

    // Four wheels: bodies of mass 50 in the game's world, disabled; spheres
    // of the wheels' radius in no world, tested against bodies at rest.
    ASSERT_EQ(car->Wheels().size(), 4u);
    // Each wheel's body lives in the game's world. Its sphere is in no world, but its receiver is
    // the car, so the car is the one asked about the sphere's contacts.
    for (const krCarWheel& wheel : car->Wheels())
    {
        EXPECT_EQ(wheel.body->GetWorld(), &rig.game.world);
        EXPECT_FLOAT_EQ(wheel.body->GetMass(), 50.0f);
        EXPECT_FALSE(wheel.body->IsEnabled());
        EXPECT_FLOAT_EQ(wheel.sphere->GetRadius(), 0.35f);
        EXPECT_EQ(wheel.sphere->GetCategoryBits(), 0x10u);
        EXPECT_EQ(wheel.sphere->GetCollideBits(), 0xA0004u);
        EXPECT_TRUE(wheel.sphere->HasFlag(krGeometry::Query));
        EXPECT_EQ(wheel.sphere->receiver, car.get());
        EXPECT_EQ(wheel.sphere->world, nullptr);
        EXPECT_EQ(wheel.ray->GetLength(), 1.0f);
        // The contact depth starts at 1000000.
        EXPECT_EQ(wheel.contactDepth, 1000000.0f);
    }
    // The chassis body is in no world yet, unlike the wheel bodies.
    EXPECT_EQ(car->Body().GetWorld(), nullptr);
    EXPECT_FLOAT_EQ(car->ChassisBox().GetHalfExtents().x, 1.0f);

    // The model draws its sub-meshes by node; its block's parent is the world's.
    EXPECT_TRUE(krCarInternals::Fields(*car).chassisMesh->nodeMode);
    EXPECT_EQ(car->Model()->GetParams().GetParent(), &rig.game.params);
    EXPECT_EQ(car->Model()->GetOwnerScene(), nullptr);
    // Instance indices follow the model's nodes: Wheel_3 at 4 and Bumper at 6. The first damage
    // object refers to the Bumper sub-mesh itself.
    EXPECT_EQ(FindSubMesh(*car, u"Wheel_3")->instanceIndex, 4);
    EXPECT_EQ(FindSubMesh(*car, u"Bumper")->instanceIndex, 6);
    EXPECT_EQ(car->DamageObjects()[0].subMesh, FindSubMesh(*car, u"Bumper"));
    // Four LOD pairs exist when the low-detail model is present; without it the list is empty, as
    // a later test checks.
    EXPECT_EQ(krCarInternals::Fields(*car).lodPairs.size(), 4u);

    // Its cameras: the car answers each with a rumble of 1, which must not
    // shake them, and full steering rolls them by a few degrees at most.
    ASSERT_EQ(car->Settings()->Cameras.size(), 5u);
    // Both ends of every camera record are checked: both rumble multipliers are 0, and the roll
    // angle stays below 0.1.
    for (const krCamMode& camera : car->Settings()->Cameras)
        for (const krCamModeValues& end : camera.Data)
        {
            EXPECT_EQ(end.PosRumbleMult, 0.0f);
            EXPECT_EQ(end.RotRumbleMult, 0.0f);
            EXPECT_LT(std::abs(end.RotateAngle), 0.1f);
        }

    // The sounds, in the car's group, which the effects group holds.
    const std::pair<const char16_t*, std::pair<float, float>> sounds[] = {
        {u"Audio\\Vehicles\\Burnout.WAV", {100.0f, 2500.0f}},
        {u"Audio\\Vehicles\\Skid.WAV", {100.0f, 500.0f}},
        {u"Audio\\Vehicles\\Gear.WAV", {100.0f, 250.0f}},
        {u"Audio\\Vehicles\\Horn.WAV", {100.0f, 500.0f}}};
    // Each fixed sound is found among those the audio made, with its minimum and maximum range,
    // and with the car's volume group as its parent.
    for (const auto& [file, range] : sounds)
    {
        RangedSound* sound = audio.Find(file);
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->min, range.first);
        EXPECT_EQ(sound->max, range.second);
        EXPECT_EQ(sound->GetParent(), &car->Sounds().VolumeGroup());
    }
    // The car's group has its own volume 0 and hangs under the shared effects group.
    EXPECT_EQ(car->Sounds().VolumeGroup().GetOwnVolume(), 0.0f);
    EXPECT_EQ(car->Sounds().VolumeGroup().GetParent(), &EffectsVolumeGroup());
    // The engine sound of the settings, whose definition is missing here: it
    // says so and keeps only its gear click, in the car's group.
    EXPECT_EQ(car->Sounds().EngineSound().fileName.View(), u"Audio\\NewEngineSounds\\Default.XML");
    // The engine definition file is missing here, so no layers load, but the gear click is still
    // made, and one error line names the file.
    EXPECT_EQ(car->Sounds().EngineSound().masterVolume, 1.0f);
    EXPECT_TRUE(car->Sounds().EngineSound().layers.empty());
    ASSERT_NE(car->Sounds().EngineSound().gearClick, nullptr);
    EXPECT_EQ(car->Sounds().EngineSound().gearClick->GetParent(), &car->Sounds().VolumeGroup());
    EXPECT_EQ(rig.console.Count(u"EngineSound error in Audio\\NewEngineSounds\\Default.XML"), 1);

    // Two message classes are registered by name; the server input and add-health classes are not.
    EXPECT_EQ(FindMessageName(krNewCar::krCarInput::ClassId).View(), u"krNewCar::krCarInput");
    EXPECT_EQ(FindMessageName(krCamOrientation::ClassId).View(), u"krCamOrientation");
    EXPECT_TRUE(FindMessageName(krNewCar::krServerCarInput::ClassId).IsEmpty());
    EXPECT_TRUE(FindMessageName(krAddHealth::ClassId).IsEmpty());
}

// With two games alive the car asks the one it was made for: for its model's
// parameters, its wheels' world and its game type.
TEST(NewCar, ItAsksTheGameItWasMadeForNotAnother)
{
    // The rig's game is a race, while made is a stunt game that the rig marks as running. Because
    // the game types differ, GameType, the model's parameter parent and the wheel world all show
    // which game the car asked.
    CarRig rig;
    rig.PutCar(TestCar());
    CarTestGame made;
    made.options.gameType = krGameTypeStuntman;
    rig.game.options.gameType = krGameTypeRace;
    rig.running = &made;
    const std::unique_ptr<krNewCar> car = rig.Build();
    ASSERT_TRUE(car->IsValid());
    EXPECT_EQ(&car->Game(), &made);
    EXPECT_EQ(car->GameType(), krGameTypeStuntman);
    EXPECT_EQ(car->Model()->GetParams().GetParent(), &made.params);
    EXPECT_EQ(car->Wheels().at(0).body->GetWorld(), &made.world);
}

// Adds a crash sound that gives only a minimum range of 10, then checks that the car's sounds and
// group go away with the car.
TEST(NewCar, ItsSoundsGoWithIt)
{
    CarRig rig;
    CarSoundAudio& audio = rig.WithAudio();
    carfile::Car files = TestCar();
    files.files["PC.XML"].Add("CrashSound", {{"FileName", "Audio\\Mine.WAV"}, {"MinRange", "10"}});
    rig.PutCar(files);
    PutCarSounds(rig);
    // The effects group's child count is taken before the build. Building adds one child, the
    // car's group, and destroying the car removes it.
    const size_t effects = EffectsVolumeGroup().GetChildren().size();
    {
        const auto car = rig.Build();
        ASSERT_EQ(car->Sounds().CrashSounds().size(), 1u);
        ASSERT_EQ(car->Sounds().CrashSounds()[0].size(), 1u);
        EXPECT_EQ(static_cast<RangedSound*>(car->Sounds().CrashSounds()[0][0])->min, 10.0f);
        // With the engine sound's gear click.
        EXPECT_EQ(audio.made.size(), 6u);
        EXPECT_EQ(EffectsVolumeGroup().GetChildren().size(), effects + 1);
    }
    // Once the car is destroyed, every sound the audio made is gone.
    EXPECT_TRUE(audio.made.empty());
    EXPECT_EQ(EffectsVolumeGroup().GetChildren().size(), effects);
}

// The burnout and gear file names stay fixed while the ranges given in CarSounds apply: burnout 5
// to 6, and gear up to 7.
TEST(NewCar, TheBurnoutAndGearFilesAreFixed)
{
    CarRig rig;
    CarSoundAudio& audio = rig.WithAudio();
    carfile::Car files = TestCar();
    // The files name no burnout or gear sound; their ranges apply.
    files.files["PC.XML"].Add("CarSounds",
                              {{"BurnoutMin", "5"}, {"BurnoutMax", "6"}, {"GearSwitchMax", "7"}});
    rig.PutCar(files);
    PutCarSounds(rig);
    const auto car = rig.Build();
    ASSERT_NE(audio.Find(u"Audio\\Vehicles\\Burnout.WAV"), nullptr);
    EXPECT_EQ(audio.Find(u"Audio\\Vehicles\\Burnout.WAV")->min, 5.0f);
    EXPECT_EQ(audio.Find(u"Audio\\Vehicles\\Burnout.WAV")->max, 6.0f);
    EXPECT_EQ(audio.Find(u"Audio\\Vehicles\\Gear.WAV")->max, 7.0f);
}

TEST(NewCar, SkinNumbersWrapAroundTheSkins)
{
    // The test car's skins plus Green make three, and the expected values fit wrapping by three: 7
    // gives 1, -1 gives 2, and -4 gives 2.
    const std::pair<int32_t, int32_t> cases[] = {{7, 1}, {-1, 2}, {0, 0}, {2, 2}, {-4, 2}};
    for (const auto& [number, expected] : cases)
    {
        CarRig rig;
        carfile::Car files = TestCar();
        files.files["PC.XML"].Add("Skin", {{"Name", "Green"}, {"ShadowR", "128"}});
        rig.PutCar(files);
        const auto car = rig.Build(u"Test", number);
        EXPECT_EQ(car->Looks().SkinIndex(), expected) << number;
    }
}

TEST(NewCar, FakeGearsBecomeSpeedRanges)
{
    {
        CarRig rig;
        rig.PutCar(TestCar());
        const auto car = rig.Build();
        ASSERT_EQ(car->Sounds().FakeGearTable().size(), 1u);
        const krCarFakeGearRange& only = car->Sounds().FakeGearTable()[0];
        EXPECT_EQ(only.minSpeed, 0.0f);
        EXPECT_EQ(only.minRpm, 1000.0f);
        EXPECT_EQ(only.maxSpeed, 500.0f);
        EXPECT_EQ(only.maxRpm, 5000.0f);
        EXPECT_EQ(car->Sounds().EngineRpmValues()[2], 1000.0f);
    }
    // With two fake gears, the second range starts at the first's MaxSpeed of 50 and takes its own
    // rpm limits. The first gear's 1000 rpm appears as EngineRpmValues[0], and a new car starts in
    // fake gear 0.
    CarRig rig;
    carfile::Car files = TestCar();
    files.files["PC.XML"].Add("FakeGear", {{"MaxSpeed", "50"}, {"MinRPM", "1000"}, {"MaxRPM", "6000"}});
    files.files["PC.XML"].Add("FakeGear", {{"MaxSpeed", "100"}, {"MinRPM", "2000"}, {"MaxRPM", "6500"}});
    rig.PutCar(files);
    const auto car = rig.Build();
    ASSERT_EQ(car->Sounds().FakeGearTable().size(), 2u);
    EXPECT_EQ(car->Sounds().FakeGearTable()[1].minSpeed, 50.0f);
    EXPECT_EQ(car->Sounds().FakeGearTable()[1].minRpm, 2000.0f);
    EXPECT_EQ(car->Sounds().FakeGearTable()[1].maxSpeed, 100.0f);
    EXPECT_EQ(car->Sounds().FakeGearTable()[1].maxRpm, 6500.0f);
    EXPECT_EQ(car->Sounds().EngineRpmValues()[0], 1000.0f);
    EXPECT_EQ(car->Sounds().FakeGear(), 0);
}

// Flags that are not given keep 1. With WrongWay and Ocean set to 0, the combined AllowRespawn
// reads 0.
TEST(NewCar, SettingsCopiesAndTheAlternatePhysicsLine)
{
    CarRig rig;
    carfile::Car files = TestCar();
    files.files["PC.XML"].Add("CarSettings", {{"AlternatePhysics", "1"},
                                              {"Invulnerable", "1"},
                                              {"AllowRespawn_WrongWay", "0"},
                                              {"AllowRespawn_WrongWayTime", "3"},
                                              {"AllowRespawn_Ocean", "0"}});
    files.files["PC.XML"].Add("SkarvolDestroy", {{"FrameCount", "0"}});
    rig.PutCar(files);
    const auto car = rig.Build();
    // The alternate physics setting prints one console line naming the car.
    EXPECT_EQ(rig.console.Count(u"Using alternate physics for Test"), 1);
    EXPECT_EQ(car->Condition().Invulnerable(), 1);
    EXPECT_EQ(car->Condition().AllowRespawnWrongWay(), 0);
    EXPECT_EQ(car->Condition().AllowRespawnWrongWayTime(), 3.0f);
    EXPECT_EQ(car->Condition().AllowRespawnOcean(), 0);
    EXPECT_EQ(car->Condition().AllowRespawnUser(), 1);
    EXPECT_EQ(car->Condition().AllowRespawnCarStuck(), 1);
    EXPECT_EQ(car->Condition().AllowRespawnActionObject(), 1);
    EXPECT_EQ(car->Condition().AllowRespawn(), 0);
    // A history of no frames keeps one.
    EXPECT_EQ(car->Condition().DestroyHistory().size(), 1u);
}

TEST(NewCar, WithoutLodFileThereIsNoLodMesh)
{
    CarRig rig;
    carfile::Car files = TestCar();
    // Only the low-detail model is removed. The car stays valid with no LOD mesh, no LOD pairs and
    // no LOD character.
    files.archived.erase("Vehicles\\Test\\Chassis1_LOD.KRM");
    rig.PutCar(files);
    const auto car = rig.Build();
    EXPECT_TRUE(car->IsValid());
    EXPECT_EQ(krCarInternals::Fields(*car).lodMesh, nullptr);
    EXPECT_TRUE(krCarInternals::Fields(*car).lodPairs.empty());
    EXPECT_EQ(krCarInternals::Fields(*car).lodCharacter, nullptr);
}

TEST(NewCar, TheArchiveServesOnlyWhileTheCarLoads)
{
    MountedTestFolder folder;
    CarRig rig;
    carfile::Car files = TestCar();
    // The archived files are kept aside and cleared, so PutCar writes only the loose files. They
    // are then restored so that WriteCar packs them into the KRX.
    const std::map<std::string, std::string> archived = files.archived;
    files.archived.clear();
    rig.PutCar(files);
    files.archived = archived;
    const std::string archive = carfile::WriteCar(files).at(u"KRD\\Vehicles\\Test.KRX");
    std::filesystem::create_directories(folder.Root() / "KRD" / "Vehicles");
    std::ofstream(folder.Root() / "KRD" / "Vehicles" / "Test.KRX", std::ios::binary) << archive;

    // The mount count is taken before the build. Matching it afterwards, together with the single
    // open and close lines, shows the archive was mounted only for the build.
    const size_t mounts = krFileSystem::GetMounts().size();
    const auto car = rig.Build();
    EXPECT_TRUE(car->IsValid());
    // A radius of 0.35 shows the chassis model was read from the archive, since it is not among
    // the loose files.
    EXPECT_EQ(car->Wheels()[0].sphere->GetRadius(), 0.35f);
    ASSERT_NE(krCarInternals::Fields(*car).lodMesh, nullptr);
    EXPECT_EQ(rig.console.Count(u"Opening FastTableFS: KRD\\Vehicles\\Test.KRX"), 1);
    EXPECT_EQ(rig.console.Count(u"Closing FastTableFS"), 1);
    EXPECT_EQ(krFileSystem::GetMounts().size(), mounts);
    // After the archive closes, the chassis model can no longer be opened, and the returned file
    // reports size -1.
    EXPECT_EQ(OpenFileRead(krString(u"Vehicles\\Test\\Chassis1.KRM"))->GetSize(), -1);
}
