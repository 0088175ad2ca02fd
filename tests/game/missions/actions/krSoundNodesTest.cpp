#include "engine/core/math/krRandom.h"
#include "game/camera/krCameraMessages.h"
#include "game/missions/actions/krCreateSound.h"
#include "game/missions/actions/krDestroySound.h"
#include "tests/game/missions/actions/krMissionTestAudio.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krSceneTestEntity.h"
#include "tests/support/krSessionStandInRecorders.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/sound/SoundWriter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

using mission::DumpBuilder;

// A short tone written as a WAV file and returned as a byte string for the memory file system.
std::string Wav()
{
    const sound::Bytes bytes = sound::WriteWav(sound::ToneWav({22050, 1, 0.01, 440.0, 0.5}));
    return {bytes.begin(), bytes.end()};
}

// Answers target questions with its ids, replacing the list.
class SoundTargetNode : public TestRelay
{
    KR_CLASS(SoundTargetNode, TestRelay)
public:
    static void DeclareMessages(krMessageDeclarer<SoundTargetNode>& messages)
    {
        messages.Handle<krGetTriggerTarget, &SoundTargetNode::OnTargets>();
    }
    // Replaces any list already in the payload with ids.
    void OnTargets(krTriggerTargets& targets) { targets = ids; }
    std::vector<int32_t> ids;
};

// Stands at a pose and says so when asked.
class SoundPosedEntity : public krMessageReceiver
{
    KR_CLASS(SoundPosedEntity, krMessageReceiver)
public:
    static void DeclareMessages(krMessageDeclarer<SoundPosedEntity>& messages)
    {
        messages.Handle<krOrientation, &SoundPosedEntity::OnPose>();
    }
    void OnPose(krOrientationData& pose)
    {
        pose.position = position;
        pose.orientation = orientation;
    }
    krVertex position;
    krQuaternion orientation;
};

class SoundRig : public MissionRig
{
public:
    // Placing SoundVolumeGroup under FXVolumeGroup is what lets a held loop follow the effects
    // volume in the special-volume test.
    SoundRig()
    {
        files.Put(u"Audio\\Boom1.WAV", Wav());
        files.Put(u"Audio\\Boom2.WAV", Wav());
        files.Put(u"Audio\\Boom3.WAV", Wav());
        files.Put(u"Audio\\Single.WAV", Wav());
        files.Put(u"Audio\\Bad.WAV", "not a wave file");
        FXVolumeGroup().AddChild(&SoundVolumeGroup());
        SoundVolumeGroup().SetVolume(1.0f);
    }
    // Member destructors run after this body, so the audio scope in device still exists while the
    // nodes are deleted. The effects volume is global and one test lowers it to 0.25, so it is set
    // back to 1 here.
    ~SoundRig()
    {
        // The nodes give their sounds back while the device is there.
        std::vector<krMessageReceiver*> nodes;
        scene.FindAllEntitiesOfClass(nodes, krCreateSound::ClassId);
        for (krMessageReceiver* node : nodes)
            scene.DeleteEntity(node, true);
        FXVolumeGroup().SetVolume(1.0f);
    }

    krCreateSound* Sound(const char16_t* pattern)
    {
        auto* node = Add<krCreateSound>();
        node->fileName = krString(pattern);
        return node;
    }
    void Fire(krTrigger& node, int32_t instigator = 5) { krSendMessage<krTriggerMessage>(node, instigator); }
    void Step(krTrigger& node)
    {
        krUpdateData step{{0.02f, 50.0f, 1}, 0};
        krSendMessage<krUpdate>(node, step);
    }
    MissionTestAudio& Audio() { return *device.audio; }

    MissionAudioScope device;
    MemoryFileSystem files;
};

constexpr float kQuarterTurnComponent = 0.70710677f;

TEST(krCreateSound, AWildcardPicksOneOfItsFilesPerFiringAndOneMatchAlwaysTheSame)
{
    SoundRig rig;
    krCreateSound* boom = rig.Sound(u"Boom*.WAV");
    // A fixed seed makes the wildcard picks repeatable.
    SeedRandom(1);
    for (int i = 0; i < 5; ++i)
        rig.Fire(*boom);
    // The expected picks agree with each draw modulo 3 used as an index into Boom1, Boom2 and
    // Boom3: 41 % 3 = 2 gives Boom3, and 6334 % 3 = 1 gives Boom2.
    std::vector<std::u16string> played;
    for (const auto& shot : rig.Audio().oneShots)
        played.push_back(shot.file);
    // Seed 1 draws 41, 18467, 6334, 26500, 19169.
    EXPECT_EQ(played,
              (std::vector<std::u16string>{u"Audio\\Boom3.WAV", u"Audio\\Boom3.WAV", u"Audio\\Boom2.WAV",
                                           u"Audio\\Boom2.WAV", u"Audio\\Boom3.WAV"}));
    // A node left non-spatial plays a plain one-shot.
    EXPECT_FALSE(rig.Audio().oneShots[0].spatial);

    // The lowercase name still finds Audio\\Single.WAV, and with a single match every firing plays
    // that file.
    krCreateSound* single = rig.Sound(u"single.wav");
    rig.Audio().oneShots.clear();
    for (int i = 0; i < 3; ++i)
        rig.Fire(*single);
    ASSERT_EQ(rig.Audio().oneShots.size(), 3u);
    for (const auto& shot : rig.Audio().oneShots)
        EXPECT_EQ(shot.file, u"Audio\\Single.WAV");
}

TEST(krCreateSound, ASpatialOneShotStandsOnTheLastEntityOfItsTargetElseAtItsPosition)
{
    SoundRig rig;
    krCreateSound* node = rig.Sound(u"Single.WAV");
    node->spatial = 1;
    // The w of 7 is not carried into the shot, whose w is 0.
    node->position = {1.0f, 0.0f, 0.0f, 7.0f};
    node->minDistance = 5.0f;
    node->maxDistance = 50.0f;
    auto firstOwned = std::make_unique<SoundPosedEntity>();
    auto* first = firstOwned.get();
    auto lastOwned = std::make_unique<SoundPosedEntity>();
    auto* last = lastOwned.get();
    rig.scene.AddEntity(std::move(firstOwned));
    rig.scene.AddEntity(std::move(lastOwned));
    last->position = {10.0f, 0.0f, 0.0f, 0.0f};
    last->orientation = {0.0f, kQuarterTurnComponent, 0.0f,
                         kQuarterTurnComponent}; // a quarter turn about the vertical
    SoundTargetNode* target = rig.Add<SoundTargetNode>();
    // Both entities answer, and the shot stands on the last one.
    target->ids = {first->GetEntityId(), last->GetEntityId()};
    node->target = target->GetEntityId();
    TestRelay* next = rig.Add<TestRelay>();
    node->links = {next->GetEntityId()};
    // Instigator 9 on the first firing and the default 5 on the others.
    rig.Fire(*node, 9);
    // With no targets the second firing falls back to the node's position; the third firing's
    // target id has no entity and falls back the same way.
    target->ids.clear();
    rig.Fire(*node);
    node->target = 0x7FFF0000; // gone
    rig.Fire(*node);

    const auto& shots = rig.Audio().oneShots;
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_TRUE(shots[0].spatial);
    // The node's offset (1, 0, 0), turned a quarter about y, becomes (0, 0, -1); added to the last
    // entity's (10, 0, 0) it gives (10, 0, -1).
    EXPECT_NEAR(shots[0].position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(shots[0].position.z, -1.0f, 1e-5f);
    EXPECT_EQ(shots[0].position.w, 0.0f);
    EXPECT_EQ(shots[0].min, 5.0f);
    EXPECT_EQ(shots[0].max, 50.0f);
    for (size_t i = 1; i < 3; ++i)
    {
        EXPECT_EQ(shots[i].position.x, 1.0f) << i;
        EXPECT_EQ(shots[i].position.z, 0.0f) << i;
    }
    EXPECT_EQ(next->heard, (std::vector<int32_t>{9, 5, 5})) << "the instigator goes on";
}

TEST(krCreateSound, SpecialVolumeIgnoresTheEffectsSettingButALoopFollowsIt)
{
    SoundRig rig;
    // The effects volume is lowered to 0.25 while the sound group stays at 1.
    FXVolumeGroup().SetVolume(0.25f);
    SoundVolumeGroup().SetVolume(1.0f);
    krCreateSound* plain = rig.Sound(u"Single.WAV");
    krCreateSound* special = rig.Sound(u"Single.WAV");
    special->specialVolume = 1;
    krCreateSound* looped = rig.Sound(u"Single.WAV");
    looped->specialVolume = 1;
    looped->looped = 1;
    for (krCreateSound* node : {plain, special, looped})
        rig.Fire(*node);
    // Only the plain and special nodes make one-shots; the loop makes a held sound instead.
    ASSERT_EQ(rig.Audio().oneShots.size(), 2u);
    // The plain shot takes the effects volume of 0.25, while the special one plays at 1.0.
    EXPECT_FLOAT_EQ(rig.Audio().oneShots[0].volume, 0.25f);
    EXPECT_FLOAT_EQ(rig.Audio().oneShots[1].volume, 1.0f);
    ASSERT_NE(looped->sound, nullptr);
    // The loop sits under SoundVolumeGroup, which is itself under the effects group.
    EXPECT_EQ(looped->sound->GetParent(), &SoundVolumeGroup());
}

TEST(krCreateSound, AHeldLoopFollowsItsTargetAndGoesToTheDestroyNodeOnce)
{
    SoundRig rig;
    krCreateSound* node = rig.Sound(u"Boom*.WAV");
    node->looped = 1;
    node->spatial = 1;
    auto* car = krAddToScene(rig.scene, std::make_unique<SoundPosedEntity>());
    car->position = {3.0f, 4.0f, 5.0f, 0.0f};
    SoundTargetNode* target = rig.Add<SoundTargetNode>();
    target->ids = {car->GetEntityId()};
    node->target = target->GetEntityId();
    krCreateSound* other = rig.Sound(u"Single.WAV");
    other->looped = 1;
    rig.Fire(*node);
    rig.Fire(*other);
    // made[0] is the node's loop, because it was fired before other's.
    HeardSound* held = rig.Audio().made.at(0);
    ASSERT_EQ(node->sound, held);
    EXPECT_TRUE(held->spatial);
    EXPECT_EQ(held->played, (std::vector<int32_t>{-1}));
    // 100 and 1000 are the default distances, since this test sets none.
    EXPECT_EQ(held->distances, (std::vector<float>{100.0f, 1000.0f}));
    ASSERT_EQ(held->positions.size(), 1u);
    EXPECT_EQ(held->positions[0].y, 4.0f);

    // Each step sends the target's current place; here the step reports the new x of 6.
    car->position = {6.0f, 0.0f, 0.0f, 0.0f};
    rig.Step(*node);
    ASSERT_EQ(held->positions.size(), 2u);
    EXPECT_EQ(held->positions[1].x, 6.0f);
    EXPECT_EQ(held->velocities[1].x, 0.0f);
    target->ids.clear();
    rig.Step(*node);
    EXPECT_EQ(held->positions.size(), 2u) << "the sound keeps its place when the target does not answer";

    krDestroySound* stop = rig.Add<krDestroySound>();
    TestRelay* relay = rig.Add<TestRelay>();
    // The list holds an id with no entity, a relay and the two sound nodes; only the sound nodes
    // give up sounds, and they do so in link order.
    stop->links = {0x7FFF0000, relay->GetEntityId(), node->GetEntityId(), other->GetEntityId()};
    rig.Fire(*stop);
    EXPECT_EQ(rig.Audio().released.size(), 2u);
    EXPECT_EQ(rig.Audio().released[0], held) << "in link order";
    EXPECT_EQ(node->sound, nullptr);
    EXPECT_EQ(other->sound, nullptr);
    EXPECT_TRUE(relay->heard.empty()) << "the links are not fired";
    rig.Fire(*stop);
    EXPECT_EQ(rig.Audio().released.size(), 2u) << "a second firing finds nothing";
}

TEST(krCreateSound, ALoopFiredAgainLetsTheFirstGoAndTheNodeReleasesItsLastWhenItGoes)
{
    SoundRig rig;
    krCreateSound* node = rig.Sound(u"Bad.WAV");
    node->looped = 1;
    rig.Fire(*node);
    ASSERT_EQ(rig.Audio().made.size(), 1u);
    EXPECT_EQ(rig.Audio().made[0]->file, u"Audio\\Bad.WAV") << "an undecodable file still gives a sound";
    // Firing again releases the first loop, so one sound stays live.
    rig.Fire(*node);
    ASSERT_EQ(rig.Audio().released.size(), 1u);
    EXPECT_EQ(rig.Audio().live.size(), 1u);
    uint8_t unused = 0;
    // krTriggerDestroy releases the remaining loop.
    krSendMessage<krTriggerDestroy>(*node, unused);
    EXPECT_TRUE(rig.Audio().live.empty());

    krCreateSound* kept = rig.Sound(u"Single.WAV");
    kept->looped = 1;
    rig.Fire(*kept);
    // This deletes the entity without a destroy message.
    rig.scene.DeleteEntity(kept, true);
    EXPECT_TRUE(rig.Audio().live.empty()) << "the destructor gives it back";
}

TEST(krCreateSound, DisabledNothingAndWithoutFilesOrDeviceOnlyTheFiring)
{
    SoundRig rig;
    // Server and Steam flags make a firing go out as a packet, which SteamSendRecorder captures.
    rig.game.server = rig.game.steam = true;
    SteamSendRecorder steam;
    krCreateSound* node = rig.Sound(u"Boom*.WAV");
    TestRelay* next = rig.Add<TestRelay>();
    next->enabled = 0; // hears, replicates nothing
    node->links = {next->GetEntityId()};
    node->enabled = 0;
    rig.Fire(*node);
    krDestroySound* stop = rig.Add<krDestroySound>();
    // The destroy node is disabled as well, so its firing changes nothing.
    stop->enabled = 0;
    rig.Fire(*stop);
    EXPECT_TRUE(steam.packets.empty());
    EXPECT_TRUE(next->heard.empty());
    EXPECT_TRUE(rig.Audio().oneShots.empty());

    node->enabled = 1;
    // No file matches this pattern, yet the links fire and one packet goes out.
    node->fileName = krString(u"Nothing*.WAV");
    rig.Fire(*node);
    EXPECT_EQ(next->heard.size(), 1u);
    EXPECT_EQ(steam.packets.size(), 1u);
    EXPECT_TRUE(rig.Audio().oneShots.empty());

    // With the devices released no loop can be made, but the links still fire.
    krEngine::Global().ReleaseDevices();
    node->fileName = krString(u"Boom*.WAV");
    node->looped = 1;
    rig.Fire(*node);
    EXPECT_EQ(node->sound, nullptr);
    EXPECT_EQ(next->heard.size(), 2u);
}

TEST(krCreateSound, RecordsOfVersions20And79AreReadAndWrittenInFull)
{
    // The old record has a null target reference, the name, a byte, three position floats,
    // distances 5 and 6 and the looped byte; from version 21 it also has the special-volume byte.
    const auto older = [](int32_t version)
    {
        DumpBuilder dump;
        dump.Header(version, 1)
            .NewObject(0, krCreateSound::ClassId)
            .NullReference(1)
            .String(u"Boom*.WAV")
            .Int8(1);
        dump.Float(1).Float(2).Float(3);
        dump.Float(5).Float(6).Int8(1);
        if (version >= 21) dump.Int8(1);
        return dump.BasePart(0).Bytes();
    };
    for (const int32_t version : {20, 79})
    {
        SoundRig rig;
        rig.Load(older(version));
        krCreateSound* node = rig.Get<krCreateSound>(0x10000);
        ASSERT_NE(node, nullptr) << version;
        EXPECT_EQ(node->fileName.View(), std::u16string_view(u"Boom*.WAV"));
        EXPECT_EQ(node->position.z, 3.0f);
        EXPECT_EQ(node->position.w, 0.0f);
        EXPECT_EQ(node->maxDistance, 6.0f);
        EXPECT_EQ(node->looped, 1);
        // Version 20 has no special byte, so it reads as 0.
        EXPECT_EQ(node->specialVolume, version >= 21 ? 1 : 0) << version;
        DumpBuilder now;
        // The save uses the version-86 layout, with a fourth position float of 0 and the special
        // byte.
        now.Header(86, 1).NewObject(0, krCreateSound::ClassId).NullReference(1).String(u"Boom*.WAV").Int8(1);
        now.Float(1).Float(2).Float(3).Float(0).Float(5).Float(6).Int8(1).Int8(version >= 21 ? 1 : 0);
        EXPECT_EQ(rig.Save({0x10000}), now.BasePart(0).Bytes()) << version;
    }
    // A destroy node whose base record links to object 1, which is a create-sound record with
    // default fields: an empty name, a zero position, distances of 100 and 1000, and zero bytes.
    DumpBuilder destroy;
    destroy.Header(86, 1)
        .NewObject(0, krDestroySound::ClassId)
        .BasePart(1)
        .NewObject(1, krCreateSound::ClassId);
    destroy.NullReference(2).String(u"").Int8(0).Float(0).Float(0).Float(0).Float(0).Float(100).Float(1000);
    destroy.Int8(0).Int8(0).BasePart(0);
    SoundRig rig;
    rig.Load(destroy.Bytes());
    ASSERT_NE(rig.Get<krDestroySound>(0x10000), nullptr);
    EXPECT_EQ(rig.Get<krDestroySound>(0x10000)->links.size(), 1u);
    EXPECT_EQ(rig.Save({0x10000}), destroy.Bytes()) << "the base record alone, and the default sound record";
}

} // namespace
