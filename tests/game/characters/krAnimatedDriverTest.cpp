// The driver: its loading from the character folder, the seat transform,
// the launch's routing, the ejection into bodies and joints with slow motion,
// the launch payload as it travels, and a real ragdoll flying.
#include "engine/core/config/krVariables.h"
#include "engine/mesh/krSkeleton.h"
#include "engine/net/krNetScene.h"
#include "engine/net/krSteamLayer.h"
#include "engine/runtime/krEngine.h"
#include "game/base/records/krGameOptions.h"
#include "game/base/records/krPlayerSetup.h"
#include "game/car/krNewCar.h"
#include "tests/game/car/krCarInternals.h"
#include "tests/game/characters/krDriverTestRig.h"
#include "tests/support/krBareCar.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krTestWorldOwner.h"
#include "tools/characters/CharacterWriter.h"
#include "tools/krx/KrxWriter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace
{
TEST(krAnimatedDriverNames, LevelShortNames)
{
    // The short name is the text after the first backslash up to the next dot. Without a backslash
    // or without a dot it is empty; Sub.Dir\\Race gives Sub because the first dot is in the
    // folder's name.
    EXPECT_EQ(LevelShortName(krString(u"Levels\\Arena.lvl")).View(), u"Arena");
    EXPECT_EQ(LevelShortName(krString(u"Arena.lvl")).View(), u"");
    EXPECT_EQ(LevelShortName(krString(u"Levels\\Sub.Dir\\Race")).View(), u"Sub");
    EXPECT_EQ(LevelShortName(krString(u"Levels\\NoDot")).View(), u"");
}

TEST(krAnimatedDriverNames, TheLaunchPayloadTravelsAsFortyEightLittleEndianBytes)
{
    krMatrix34 transform = krMatrix34::Identity;
    transform.m[0][3] = 1.0f;
    transform.m[1][3] = 2.0f;
    transform.m[2][3] = 3.0f;
    const uint8_t expected[48] = {0, 0, 0x80, 0x3F, 0, 0, 0,    0,    0, 0, 0,    0,    0, 0, 0x80, 0x3F,
                                  0, 0, 0,    0,    0, 0, 0x80, 0x3F, 0, 0, 0,    0,    0, 0, 0,    0x40,
                                  0, 0, 0,    0,    0, 0, 0,    0,    0, 0, 0x80, 0x3F, 0, 0, 0x40, 0x40};
    // The 48 bytes are the twelve floats of the 3×4 matrix.
    const auto bytes = EncodeLaunch(transform);
    EXPECT_EQ(std::memcmp(bytes.data(), expected, sizeof(expected)), 0);
    ASSERT_TRUE(DecodeLaunch(bytes));
    EXPECT_EQ(DecodeLaunch(bytes)->m[2][3], 3.0f);
    // One byte short is refused.
    EXPECT_FALSE(DecodeLaunch({bytes.data(), 47}));
    auto poisoned = bytes;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Byte 12 starts the fourth float; a NaN anywhere in the transform makes DecodeLaunch refuse
    // the payload.
    std::memcpy(poisoned.data() + 12, &nan, 4);
    EXPECT_FALSE(DecodeLaunch(poisoned));
}

TEST_F(AnimatedDriver, LoadingPicksTheLevelsFilesOrTheDefaults)
{
    krAnimatedDriver& plain = Driver();
    EXPECT_EQ(plain.characterScale, 1.3091233f);
    EXPECT_NE(plain.leftAnkle, nullptr);
    EXPECT_NE(plain.rightAnkle, nullptr);
    EXPECT_EQ(plain.cameraFileName.View(), u"Characters\\Player01\\Default.CAM");
    EXPECT_EQ(plain.cameraSettings.offset.x, 1.0f);
    EXPECT_EQ(plain.definition.bones.size(), 3u) << "Characters\\Default.XML";
    // Said by the level's first driver alone: every car looks for the file.
    Driver(1);
    EXPECT_EQ(std::ranges::count(console.lines, u"Characters\\Arena.xml not found"), 1);
    EXPECT_EQ(plain.cameraSettings.EntityVisible, 0) << "the definition's camera over the file's";
    EXPECT_EQ(plain.GetClassName().View(), u"krAnimatedDriver");
    for (const int32_t id :
         {krHumanInput::ClassId, krPostUpdate::ClassId, krCamSave::ClassId, krLaunchMessage::ClassId,
          krSyncMessage::ClassId, krExtraJump::ClassId, krSteerMessage::ClassId})
        EXPECT_TRUE(plain.HandlesMessage(id));

    // A camera file and a definition for the level Arena, plus a CharacterScale of 1.0, must be
    // picked up by the next driver and print nothing.
    files.Put(u"Characters\\Player01\\Arena.CAM", characterfile::CameraFile(5.0f));
    files.Put(u"Characters\\Arena.xml", R"(<c><Bone Name="Head" Mass="2"/></c>)");
    Set(u"CharacterScale", u"1.0");
    console.lines.clear();
    krAnimatedDriver& level = Driver(2);
    EXPECT_EQ(level.characterScale, 1.0f);
    EXPECT_EQ(level.cameraFileName.View(), u"Characters\\Player01\\Arena.CAM");
    EXPECT_EQ(level.cameraSettings.offset.x, 5.0f);
    EXPECT_EQ(level.definition.bones.size(), 1u);
    EXPECT_EQ(level.seatIndex, 2);
    // console.lines.front() is only evaluated when the expectation fails, so an empty list is
    // never dereferenced when the check passes.
    EXPECT_TRUE(console.lines.empty()) << krString(console.lines.front()).ToUtf8();

    // Scales that would make empty boxes and axes, and seats the car lacks.
    Set(u"CharacterScale", u"-2");
    Set(u"TrunkCharacterScale", u"nan");
    // hasTrunk is raised for this one driver and lowered again, so the drivers made later see a
    // car without a trunk.
    krCarInternals::Fields(*car).hasTrunk = 1;
    krAnimatedDriver& odd = Driver(7);
    krCarInternals::Fields(*car).hasTrunk = 0;
    EXPECT_EQ(odd.characterScale, 1.3091233f);
    EXPECT_TRUE(Printed(u"TrunkCharacterScale is not a usable scale"));
    // A seat outside 0 to 3 falls back to seat 0 and prints a line.
    EXPECT_EQ(odd.seatIndex, 0);
    EXPECT_TRUE(Printed(u"Character seat 7 is not 0 to 3"));

    // Bounded above as well: a scale that would fill the level is refused once.
    const struct
    {
        const char16_t* text;
        float scale;
        size_t lines;
    } scales[] = {{u"100", 100.0f, 0}, {u"100.5", 1.3091233f, 1}, {u"1e38", 1.3091233f, 1}};
    for (const auto& c : scales)
    {
        Set(u"CharacterScale", c.text);
        console.lines.clear();
        EXPECT_EQ(Driver(1).characterScale, c.scale) << krString(c.text).ToUtf8();
        EXPECT_EQ(size_t(std::ranges::count_if(console.lines, [](const std::u16string& line)
                                               { return line.starts_with(u"CharacterScale is not"); })),
                  c.lines)
            << krString(c.text).ToUtf8();
    }
}

TEST_F(AnimatedDriver, TheCharactersArchiveIsReadFirstWhileTheBodyLoads)
{
    MountedTestFolder folder;
    std::string error;
    const std::vector<uint8_t> chain = skeleton::WriteChainSkeleton(3);
    const auto archive = krx::Pack({{"Characters\\Player01\\Body.KRSK", chain}}, error);
    ASSERT_TRUE(archive) << error;
    folder.Write("KRD/Characters/Player01.KRX", std::string(archive->begin(), archive->end()));
    // The same mount count after loading means the archive was not left mounted.
    const size_t mounts = krFileSystem::GetMounts().size();
    krAnimatedDriver& driver = Driver();
    EXPECT_EQ(driver.skeleton->FindBone(krString(u"Pelvis")), nullptr) << "the archive's skeleton";
    EXPECT_EQ(krFileSystem::GetMounts().size(), mounts);
    EXPECT_EQ(driver.cameraSettings.offset.x, 1.0f) << "the loose camera file";
}

TEST_F(AnimatedDriver, TheSeatTransformScalesTheCharacterAroundTheSeat)
{
    krAnimatedDriver& driver = Driver();
    const krMatrix34 seat = driver.GetSeatTransform();
    // The translation is the seat's position; the 3×3 part is the character scale on the diagonal.
    EXPECT_EQ(seat.GetTranslation().x, 0.4f);
    EXPECT_EQ(seat.GetTranslation().y, 0.2f);
    EXPECT_EQ(seat.GetTranslation().z, -0.3f);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(seat.m[r][c], r == c ? 1.3091233f : 0.0f);
    driver.Launch(seat);
    const krMatrix34 flying = driver.GetSeatTransform();
    // Once launched, the seat transform is exactly the identity, compared bit for bit.
    EXPECT_EQ(std::memcmp(&flying, &krMatrix34::Identity, sizeof(flying)), 0);
}

TEST_F(AnimatedDriver, TheLaunchMakesBodiesBoxesAndJoints)
{
    Set(u"CharacterScale", u"1.3");
    krAnimatedDriver& driver = Driver();
    // No launch velocity, so the bodies start at the resting car's velocity and the checks below
    // see only the launch force.
    driver.definition.launchVelocity = {};
    driver.Launch(krMatrix34::Identity);
    ASSERT_TRUE(driver.launched);
    const auto& bones = driver.definition.bones;
    for (const krRagdollBone& bone : bones)
        ASSERT_NE(bone.body, nullptr);
    const krVertex spine = bones[1].geometry->GetHalfExtents();
    EXPECT_NEAR(spine.x, 0.65f, 1e-6f);
    EXPECT_NEAR(spine.y, 0.26f, 1e-6f);
    EXPECT_NEAR(spine.z, 0.13f, 1e-6f);
    EXPECT_EQ(bones[1].geometry->GetCategoryBits(), 0x20000u);
    EXPECT_EQ(bones[1].geometry->GetCollideBits(), 0x20005u);
    EXPECT_EQ(bones[0].body->forceScale, 1.0f);
    // A bone with no AeroMult gets a force scale of 0.
    EXPECT_EQ(bones[2].body->forceScale, 0.0f) << "the head has no AeroMult";
    EXPECT_EQ(bones[0].body->blendOffset, 1.0f);
    EXPECT_EQ(bones[0].body->GetForce().y, 1000.0f);
    const auto& joints = driver.definition.joints;
    EXPECT_TRUE(joints[0].ballJoint && joints[0].motorJoint && !joints[0].hingeJoint);
    EXPECT_TRUE(joints[1].hingeJoint && !joints[1].ballJoint);
    EXPECT_EQ(driver.steerForceTime, 4.5f);
    // Resting car, no launch velocity: the heading looks along +z.
    EXPECT_NEAR(driver.flightOrientation.w, 1.0f, 1e-5f);
    EXPECT_NEAR(driver.flightFrame.m[2][2], 1.0f, 1e-5f);
    EXPECT_EQ(bones[0].body->GetLinearVelocity().y, 0.0f);

    const krBody* before = bones[0].body.get();
    driver.Launch(krMatrix34::Identity);
    // A launch while already launched keeps the same bodies. Relaunch moves the flight frame to
    // the new transform instead.
    EXPECT_EQ(bones[0].body.get(), before) << "a second launch does nothing";
    krMatrix34 there = krMatrix34::Identity;
    there.m[0][3] = 5.0f;
    driver.Relaunch(there);
    EXPECT_TRUE(driver.launched);
    EXPECT_EQ(driver.flightFrame.GetTranslation().x, 5.0f);
    // Reset releases every body, geometry and joint and clears launched, so Launch can run again.
    driver.Reset();
    EXPECT_FALSE(driver.launched);
    for (const krRagdollBone& bone : bones)
        EXPECT_TRUE(!bone.body && !bone.geometry);
    for (const krRagdollJoint& joint : joints)
        EXPECT_TRUE(!joint.ballJoint && !joint.hingeJoint && !joint.motorJoint);
}

TEST_F(AnimatedDriver, TheLaunchVelocityNeverPointsDown)
{
    krAnimatedDriver& driver = Driver();
    krCarInternals::Body(*car).SetLinearVelocity({3.0f, -1000.0f, 0.0f, 0.0f});
    driver.Launch(krMatrix34::Identity);
    const krVertex v = driver.definition.bones[0].body->GetLinearVelocity();
    // The sideways component of the car's velocity passes through, while the downward -1000 is
    // clamped to 0.
    EXPECT_EQ(v.x, 3.0f);
    EXPECT_EQ(v.y, 0.0f);
}

TEST_F(AnimatedDriver, SlowMotionAndTheForceItDivides)
{
    // A single-player game halves the time, whatever happened before.
    krAnimatedDriver& single = Driver();
    // With the time factor at 0, the launch force comes out as 1000 / kMinForceDivisor, and the
    // launch then sets the factor to 0.5 whatever it was.
    krEngine::Global().SetTimeFactor(0.0f);
    single.Launch(krMatrix34::Identity);
    EXPECT_EQ(single.definition.bones[0].body->GetForce().y, 1000.0f / kMinForceDivisor);
    EXPECT_EQ(krEngine::Global().GetTimeFactor(), 0.5f);
    single.Reset();
    EXPECT_EQ(krEngine::Global().GetTimeFactor(), 1.0f);
    Set(u"NoSlowdown", u"1");
    single.Launch(krMatrix34::Identity);
    EXPECT_EQ(krEngine::Global().GetTimeFactor(), 1.0f);
    single.Reset();
    Set(u"NoSlowdown", u"0");

    // The stunt game over the network slows down by a share per ejection.
    game.server = true;
    game.setups.resize(4);
    Set(u"ForcedGameType", u"2");
    const float expected[] = {0.875f, 0.75f, 0.625f, 0.5f, 0.5f};
    for (const float factor : expected)
    {
        single.Launch(krMatrix34::Identity);
        EXPECT_EQ(krEngine::Global().GetTimeFactor(), factor);
        single.Reset();
    }
    // Another network game keeps the time as it is.
    Set(u"ForcedGameType", u"1");
    // Put back to 1 by hand, since the stunt cases left it at 0.5.
    krEngine::Global().SetTimeFactor(1.0f);
    single.Launch(krMatrix34::Identity);
    EXPECT_EQ(krEngine::Global().GetTimeFactor(), 1.0f);
}

TEST_F(AnimatedDriver, TheLaunchIsRoutedByTheNetworkMode)
{
    SteamSendRecorder recorder;
    const auto sent = [&recorder]
    {
        std::vector<int32_t> ids;
        for (const SteamSendRecorder::Packet& packet : recorder.packets)
            ids.push_back(packet.payload.size() == 48 ? packet.messageId : -1);
        return ids;
    };
    struct Case
    {
        bool client, steam;
        const char16_t* gameType;
        bool launched;
        size_t packets;
    };
    const Case cases[] = {
        {false, false, u"1", true, 0}, // single player
        {true, false, u"1", false, 0}, // a direct session's client waits for nothing
        {true, true, u"1", false, 1},  // a Steam client sends to the host only
        {true, true, u"2", true, 1},   // ... and in the stunt game ejects at once as well
    };
    for (const Case& c : cases)
    {
        game.client = c.client;
        game.steam = c.steam;
        Set(u"ForcedGameType", c.gameType);
        recorder.packets.clear();
        krAnimatedDriver& driver = Driver();
        driver.Launch(krMatrix34::Identity);
        EXPECT_EQ(driver.launched, c.launched) << c.client << c.steam;
        EXPECT_EQ(sent().size(), c.packets) << c.client << c.steam;
        if (!sent().empty())
        {
            EXPECT_EQ(sent()[0], krLaunchMessage::ClassId);
        }
    }
    // The host ejects and passes the launch on.
    game.client = false;
    game.server = true;
    recorder.packets.clear();
    Driver().Launch(krMatrix34::Identity);
    EXPECT_EQ(sent(), std::vector<int32_t>{krLaunchMessage::ClassId});
}

TEST_F(AnimatedDriver, APeersLaunchCountsOnlyWhole)
{
    game.client = true;
    game.steam = true;
    game.host = 0x1122334455667788ull;
    // The host's 64-bit Steam id split into its low and high 32-bit halves, which is how the
    // sender reaches HandleMessage.
    const int32_t host1 = int32_t(0x55667788), host2 = int32_t(0x11223344);
    krAnimatedDriver& driver = Driver();
    krMatrix34 payload = krMatrix34::Identity;
    // A 47-byte payload is not a whole transform: it is refused with 0 and nothing is launched.
    EXPECT_EQ(driver.HandleMessage(krLaunchMessage::ClassId, &payload, 47, host1, host2), 0);
    payload.m[1][3] = std::numeric_limits<float>::quiet_NaN();
    driver.HandleMessage(krLaunchMessage::ClassId, &payload, 48, host1, host2);
    EXPECT_FALSE(driver.launched) << "not a finite transform";
    payload.m[1][3] = 2.0f;
    driver.HandleMessage(krLaunchMessage::ClassId, &payload, 48, 99, 0);
    EXPECT_FALSE(driver.launched) << "neither the host nor the seat's player";
    // Only after sender 99 becomes the seat's occupant is its launch accepted.
    krCarInternals::Crew(*car).occupantSteamIds[0] = 99;
    driver.HandleMessage(krLaunchMessage::ClassId, &payload, 48, 99, 0);
    EXPECT_TRUE(driver.launched) << "the seat's player";
    driver.Reset();
    driver.HandleMessage(krLaunchMessage::ClassId, &payload, 48, host1, host2);
    EXPECT_TRUE(driver.launched) << "the host";
    EXPECT_EQ(driver.flightFrame.GetTranslation().y, 2.0f);
}

TEST_F(AnimatedDriver, OneShotAnimationsWaitForTheRunningOne)
{
    krAnimatedDriver& driver = Driver();
    driver.PlayPickupAnimation(7);
    // A pickup index of 7 or -1 and spare slot 3 are outside what the driver holds and start
    // nothing.
    driver.PlayPickupAnimation(-1);
    driver.PlaySpareAnimation(3);
    EXPECT_EQ(driver.oneShotAnimation, nullptr);
    driver.PlaySpareAnimation(0);
    EXPECT_EQ(driver.oneShotAnimation, nullptr) << "no file fills the spare slots";
    driver.PlayPickupAnimation(0);
    EXPECT_EQ(driver.oneShotAnimation, driver.pickupAnimations[0].get());
    EXPECT_GT(driver.oneShotTime, 0.0f);
    driver.PlayHitAnimation();
    // While the pickup animation runs, the hit animation does not replace it.
    EXPECT_EQ(driver.oneShotAnimation, driver.pickupAnimations[0].get());
}

TEST_F(AnimatedDriver, AThreeBoneRagdollFliesAndStaysFinite)
{
    krAnimatedDriver& driver = Driver();
    krMatrix34 start = krMatrix34::Identity;
    start.m[0][3] = 128.0f;
    start.m[1][3] = 50.0f;
    start.m[2][3] = 128.0f;
    driver.definition.launchVelocity = {};
    driver.definition.launchForce = {};
    driver.Launch(start);
    // 300 steps of 1/60 s are five simulated seconds of free flight from a height of 50.
    for (int step = 0; step < 300; ++step)
        game.owner.world.Step(1.0f / 60.0f);
    for (const krRagdollBone& bone : driver.definition.bones)
    {
        const krVertex p = bone.body->GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_LT(p.y, 50.0f) << "it fell";
    }
}
} // namespace
