/*
 * Tests building a helicopter from its folder: definition, health, sounds, a hull fitted to the
 * model's pieces, rotor tags and collision shapes, and the fallbacks when pieces, the model or the
 * folder are missing. It also covers the respawn message, the camera messages, entering and
 * leaving a scene (shape order and engine sound), game reset, and the listener list. The scene rig
 * routes scene entry through a world owner that logs every shape added and removed.
 */
#include "engine/core/scene/krScene.h"
#include "engine/devices/audio/krSoundFactory.h"
#include "engine/mesh/krMesh.h"
#include "engine/net/krNetScene.h"
#include "engine/physics/krPhysicsMessages.h"
#include "game/base/krEffectsVolumeGroup.h"
#include "game/base/krRunningGame.h"
#include "tests/game/helicopter/krChopperTestRig.h"
#include "tests/support/krTestWorldOwner.h"
#include "tools/mesh/MeshWriter.h"
#include "tools/sound/SoundWriter.h"

#include <gtest/gtest.h>

namespace
{

// Hears which shapes the helicopter hands the physics world, in order.
class ChopperTestWorldOwner : public TestWorldOwner
{
    KR_CLASS(ChopperTestWorldOwner, TestWorldOwner)
public:
    static void DeclareMessages(krMessageDeclarer<ChopperTestWorldOwner>& messages)
    {
        messages.Handle<krGeometryAdd, &ChopperTestWorldOwner::OnAdd>();
        messages.Handle<krGeometryDel, &ChopperTestWorldOwner::OnDel>();
    }
    // Adds to the test world first, then logs, so the log follows the order the helicopter hands
    // its shapes over.
    void OnAdd(const krGeometryMessageData& data)
    {
        world.AddGeometry(data.geometry);
        log.emplace_back('+', data.geometry);
    }
    void OnDel(const krGeometryMessageData& data)
    {
        world.RemoveGeometry(data.geometry);
        log.emplace_back('-', data.geometry);
    }
    std::vector<std::pair<char, krGeometry*>> log;
};

struct ChopperSceneRig : ChopperRig
{
    ChopperSceneRig()
    {
        // Two camera records, with fields of view of 90 and 30 degrees.
        PutChopper("Heli", "<P><Camera FOV0='90'/><Camera FOV0='30'/></P>", chopperfile::TestPieces());
        const sound::Bytes tone = sound::WriteWav(sound::ToneWav({.seconds = 0.1}));
        files.Write("Choppers/Heli/EngineBase.WAV", std::string(tone.begin(), tone.end()));
        // The sound loaders are global, so they are added only when none exist yet.
        if (SoundFactory.Loaders.empty()) AddDefaultSoundFolderAndLoaders();
        scene.SetSceneReceiver(&owner);
    }

    krNoRunningGame game;
    // Outlives the scene, whose entities leave through it.
    ChopperTestWorldOwner owner;
    krNetScene scene;
};

TEST(krChopper, ConstructionGivesAWholeHelicopterAtItsPlaceWithFullHealth)
{
    ChopperSceneRig rig;
    ChopperTestAudio& audio = rig.WithAudio();
    const std::unique_ptr<krChopper> chopper = krChopper::Create(&rig.game, rig.Record(u"Heli"));
    ASSERT_NE(chopper, nullptr);
    EXPECT_EQ(chopper->definition, FindChopperDefinition(krString(u"Heli")));
    // The record asks for hp 10, yet health starts at the maximum of 100.
    EXPECT_EQ(chopper->health, 100.0f);
    EXPECT_EQ(chopper->maxHealth, 100.0f);
    EXPECT_EQ(Xyzw(chopper->position), Xyzw({10.0f, 20.0f, 30.0f, 0.0f}));
    EXPECT_EQ(chopper->displayOrientation.w, 1.0f);
    EXPECT_EQ(chopper->ammo, (std::array<int32_t, 3>{0, 5, 3}));
    EXPECT_EQ(chopper->bulletHitSounds.size(), 3u);
    EXPECT_EQ(chopper->bulletHitSounds[2].View(), u"bullethit_impact3.wav");
    EXPECT_EQ(chopper->nextExplosionTime, 8.0f);
    EXPECT_EQ(chopper->GetOwnerScene(), nullptr);
    // Only the engine sound is made. It is parented to the effects volume group and has no calls
    // before the helicopter enters a scene.
    ASSERT_EQ(audio.made.size(), 1u);
    EXPECT_EQ(audio.made[0]->file.View(), u"Choppers\\Heli\\EngineBase.WAV");
    EXPECT_EQ(audio.made[0]->range, std::make_pair(100.0f, 1000.0f));
    EXPECT_EQ(audio.made[0]->GetParent(), &EffectsVolumeGroup());
    EXPECT_TRUE(audio.made[0]->calls.empty());

    // The hull spans the "CHOPPER" pieces, three times as long; the rotors
    // are tagged by their whole names.
    EXPECT_EQ(Xyzw(chopper->hull.GetOffset()), Xyzw({0.0f, 1.0f, 1.5f, 0.0f}));
    EXPECT_EQ(Xyzw(chopper->hull.GetHalfExtents()), Xyzw({2.0f, 2.0f, 19.5f, 0.0f}));
    const krMesh& mesh = *chopper->bodyMesh;
    ASSERT_EQ(mesh.GetSubMeshCount(), 5);
    // Sub-meshes 1 and 3 carry the rotor tags 3 and 4; the rest are 0.
    const int32_t tags[] = {0, 3, 0, 4, 0};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(mesh.GetSubMesh(i)->tag, tags[i]) << i;

    struct Shape
    {
        krGeometry* geometry;
        uint32_t category, collide;
        bool enabled, query;
    };
    // Each shape's expected category and collide bits, whether it starts enabled, and whether it
    // carries Query. Only the hull starts enabled, and probe rays A and B have no Query.
    const Shape shapes[] = {
        {&chopper->hull, 0x10004, 0x25, true, true},    {&chopper->sensorSphere, 0x10, 0x10000, false, true},
        {&chopper->sightRay, 0x10, 0x1, false, true},   {&chopper->probeRayA, 0x10, 0x1, false, false},
        {&chopper->probeRayB, 0x10, 0x1, false, false}, {&chopper->probeRayC, 0x10, 0x1, false, true}};
    for (size_t i = 0; i < std::size(shapes); ++i)
    {
        const Shape& s = shapes[i];
        EXPECT_EQ(s.geometry->GetCategoryBits(), s.category) << i;
        EXPECT_EQ(s.geometry->GetCollideBits(), s.collide) << i;
        EXPECT_EQ(s.geometry->IsEnabled(), s.enabled) << i;
        EXPECT_EQ(s.geometry->HasFlag(krGeometry::Query), s.query) << i;
        EXPECT_EQ(s.geometry->receiver, chopper.get()) << i;
    }
    EXPECT_EQ(chopper->sensorSphere.GetRadius(), 20000.0f);
    EXPECT_EQ(chopper->sightRay.GetLength(), 20000.0f);
    EXPECT_EQ(chopper->probeRayA.GetLength(), 1000.0f);
    EXPECT_EQ(chopper->probeRayC.GetLength(), 1300.0f);
}

// The demo's lit model: the hull spans cabin and tail boom, both rotors are
// found, and the main rotor's box holds its two crossed blades.
TEST(krChopper, TheDemoModelGivesAHullOverCabinAndBoomAndTurningRotors)
{
    ChopperRig rig;
    krNoRunningGame game;
    // A bare ChopperRig with no scene; the demo model comes from meshfile::ChopperMesh.
    rig.PutChopper("Demo", "<P/>");
    const std::vector<uint8_t> model = meshfile::WriteMesh(meshfile::ChopperMesh("Lit.KRS", "Stone.KRT"));
    rig.files.Write("Choppers/Demo/Body.KRM", std::string(model.begin(), model.end()));
    const std::unique_ptr<krChopper> chopper = krChopper::Create(&game, rig.Record(u"Demo"));
    ASSERT_NE(chopper, nullptr);
    EXPECT_EQ(Xyzw(chopper->hull.GetOffset()), Xyzw({0.0f, 3.0f, 4.5f, 0.0f}));
    EXPECT_EQ(Xyzw(chopper->hull.GetHalfExtents()), Xyzw({3.0f, 3.0f, 34.5f, 0.0f}));
    const krMesh& mesh = *chopper->bodyMesh;
    ASSERT_EQ(mesh.GetSubMeshCount(), 4);
    const int32_t tags[] = {0, 0, 3, 4};
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(mesh.GetSubMesh(i)->tag, tags[i]) << i;
    // Sub-mesh 2 is the main rotor, whose box spans 13 both ways across the crossed blades.
    EXPECT_EQ(Xyzw(mesh.GetSubMesh(2)->boxHalfExtents), Xyzw({13.0f, 0.2f, 13.0f, 0.0f}));
}

// A model with only a Body piece and a folder with no model at all both fall back to a unit box at
// the origin. Each also prints the same console line once.
TEST(krChopper, WithoutHullPiecesOrModelTheHullIsAUnitBoxWithALine)
{
    for (const bool model : {true, false})
    {
        ChopperSceneRig rig;
        rig.PutChopper("Bare", "<P/>",
                       model ? std::vector<meshfile::Piece>{{"Body", {}, {5, 5, 5, 0}}}
                             : std::vector<meshfile::Piece>{});
        const std::unique_ptr<krChopper> chopper = krChopper::Create(&rig.game, rig.Record(u"Bare"));
        ASSERT_NE(chopper, nullptr);
        EXPECT_EQ(Xyzw(chopper->hull.GetOffset()), Xyzw(krVertex::Zero)) << model;
        EXPECT_EQ(Xyzw(chopper->hull.GetHalfExtents()), Xyzw({1.0f, 1.0f, 1.0f, 0.0f})) << model;
        EXPECT_EQ(rig.Printed(u"Choppers\\Bare\\Body.KRM has no CHOPPER piece"), 1) << model;
    }
}

// No folder is written, so Create returns null and reports the missing type once.
TEST(krChopper, WithoutAnyTypeNoHelicopterIsMadeAndTheMissionGoesOn)
{
    ChopperRig rig;
    krNoRunningGame game;
    EXPECT_EQ(krChopper::Create(&game, rig.Record(u"Heli")), nullptr);
    EXPECT_EQ(rig.Printed(u"Cannot find Choppers\\Heli"), 1);
    // Built directly, it stands on a bare type of its own.
    const krChopper chopper(&game, rig.Record(u"Heli"));
    ASSERT_NE(chopper.definition, nullptr);
    EXPECT_EQ(chopper.definition->cameras.size(), 1u);
    EXPECT_EQ(chopper.health, 100.0f);
}

TEST(krChopper, ARespawnRevivesAndPlacesTheHelicopter)
{
    ChopperSceneRig rig;
    const std::unique_ptr<krChopper> chopper = krChopper::Create(&rig.game, rig.Record(u"Heli"));
    chopper->health = 0.0f;
    // Puts the helicopter into a finished-wreck state before the respawn.
    chopper->wreckDone = true;
    chopper->hull.Disable();
    chopper->localVelocity = {1.0f, 2.0f, 3.0f, 0.0f};
    chopper->velocity = {4.0f, 5.0f, 6.0f, 0.0f};
    chopper->smoothTurn = chopper->deathTime = chopper->boost = 0.5f;
    chopper->input.forward = 1.0f;
    // Holds the position, the orientation used for both orientation fields, and a third vector the
    // checks below do not read.
    krRespawnMessageData respawn{
        {10.0f, 20.0f, 30.0f, 0.0f}, {0.0f, 0.6f, 0.0f, 0.8f}, {9.0f, 9.0f, 9.0f, 0.0f}};
    EXPECT_EQ(krSendMessage<krRespawnMessage>(*chopper, respawn), 1);
    EXPECT_EQ(Xyzw(chopper->position), Xyzw({10.0f, 20.0f, 30.0f, 0.0f}));
    EXPECT_EQ(chopper->orientation.y, 0.6f);
    EXPECT_EQ(chopper->displayOrientation.w, 0.8f);
    EXPECT_EQ(Xyzw(chopper->localVelocity), Xyzw(krVertex::Zero));
    EXPECT_EQ(Xyzw(chopper->velocity), Xyzw(krVertex::Zero));
    // Health returns to the maximum of 100, not the record's hp.
    EXPECT_EQ(chopper->health, 100.0f);
    EXPECT_TRUE(chopper->hull.IsEnabled());
    EXPECT_FALSE(chopper->wreckDone);
    EXPECT_EQ(chopper->smoothTurn, 0.0f);
    EXPECT_EQ(chopper->deathTime, 0.0f);
    EXPECT_EQ(chopper->input.forward, 0.0f);
    // Not the respawn's to touch.
    EXPECT_EQ(chopper->boost, 0.5f);
}

// Orientation starts at identity, so both camera orientations come out as a half turn about y.
// Their w is the float residue of that turn rather than exactly zero.
TEST(krChopper, TheCameraIsToldThePoseTurnedAboutUpAndTheTypesRecords)
{
    ChopperSceneRig rig;
    const std::unique_ptr<krChopper> chopper = krChopper::Create(&rig.game, rig.Record(u"Heli"));
    chopper->localVelocity = {0.0f, 0.0f, -100.0f, 0.0f};
    chopper->velocity = {50.0f, 0.0f, 0.0f, 0.0f};
    krCamOrientationData pose;
    pose.mode = 3;
    pose.spectatorDirection = {7.0f, 7.0f, 7.0f, 7.0f};
    EXPECT_EQ(krSendMessage<krCamOrientation>(*chopper, pose), 1);
    // Both orientations (bytes 24 and 40 of the 32-bit record).
    for (const krQuaternion& q : {pose.attachedOrientation, pose.chaseOrientation})
        EXPECT_EQ((std::array<float, 4>{q.x, q.y, q.z, q.w}),
                  (std::array<float, 4>{0.0f, 1.0f, 0.0f, -4.371139e-8f}));
    EXPECT_EQ(Xyzw(pose.targetPosition), Xyzw({10.0f, 20.0f, 30.0f, 0.0f}));
    // vector reports the local velocity, not the world velocity of 50 along x.
    EXPECT_EQ(Xyzw(pose.vector), Xyzw({0.0f, 0.0f, -100.0f, 0.0f}));
    // The caller's mode and spectator direction are left as they were.
    EXPECT_EQ(pose.mode, 3);
    EXPECT_EQ(pose.spectatorDirection.x, 7.0f);

    // A dead helicopter asks for the wreck's mode; a living one nothing.
    for (const float health : {0.0f, 0.001f})
    {
        chopper->health = health;
        krCamModeOverrideData override;
        override.mode = 2;
        override.jumpAlways = 1;
        EXPECT_EQ(krSendMessage<krCamModeOverride>(*chopper, override), 1);
        // Only at exactly zero health is mode 9 asked for, with reposition and useRay cleared. At
        // 0.001 the mode is left and both are set to 1.
        EXPECT_EQ(override.mode, health == 0.0f ? 9 : 2) << health;
        EXPECT_EQ(override.reposition, health == 0.0f ? 0 : 1) << health;
        EXPECT_EQ(override.useRay, health == 0.0f ? 0 : 1) << health;
        EXPECT_EQ(override.jumpAlways, 1) << health;
    }

    // Records by index; an index outside the list leaves the payload.
    for (const int32_t index : {1, 0, 2, -1})
    {
        krCamMode mode;
        mode.mode = index;
        mode.Vel1 = 5.0f;
        EXPECT_EQ(krSendMessage<krCamMode>(*chopper, mode), 1);
        const bool inside = index == 0 || index == 1;
        // Indices 0 and 1 give 90 and 30 degrees in radians and reset Vel1. Indices 2 and -1 leave
        // the payload's 45-degree FOV and the Vel1 of 5.
        EXPECT_FLOAT_EQ(mode.Data[0].FOV, inside ? (index == 0 ? 1.5707964f : 0.5235988f) : 0.7853982f)
            << index;
        EXPECT_EQ(mode.Vel1, inside ? 0.0f : 5.0f) << index;
        krCamEditData edit{index, nullptr};
        EXPECT_EQ(krSendMessage<krCamEdit>(*chopper, edit), 1);
        EXPECT_EQ(edit.settings, inside ? &chopper->definition->cameras[size_t(index)] : nullptr) << index;
    }
    // Saving writes each record to a file named by its index plus one: record 1 goes to 2.CAM, and
    // no 3.CAM appears for the two records.
    chopper->definition->cameras[1].offset.x = 12.0f;
    krSignalData save{};
    EXPECT_EQ(krSendMessage<krCamSave>(*chopper, save), 1);
    krCamMode saved;
    ReadCameraSettingsFile(saved, krString(u"Choppers\\Heli\\2.CAM"), false);
    EXPECT_EQ(saved.offset.x, 12.0f);
    EXPECT_FALSE(std::filesystem::exists(rig.files.Path("Choppers/Heli/3.CAM")));
}

TEST(krChopper, TheSceneTakesTheShapesInOrderAndTheEngineSoundAndTheResetDeletesIt)
{
    ChopperSceneRig rig;
    ChopperTestAudio& audio = rig.WithAudio();
    std::unique_ptr<krChopper> made = krChopper::Create(&rig.game, rig.Record(u"Heli"));
    krChopper* chopper = made.get();
    const int32_t id = rig.scene.AddEntity(std::move(made));
    ASSERT_NE(id, 0);
    // Six shapes are added, in the order Geometries() lists them.
    const std::array<krGeometry*, 6> order = chopper->Geometries();
    ASSERT_EQ(rig.owner.log.size(), 6u);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(rig.owner.log[i], std::make_pair('+', order[i])) << i;
    EXPECT_EQ(chopper->hull.world, &rig.owner.world);
    ChopperTestSound& engine = *audio.made.at(0);
    // The engine sound is placed at the helicopter and then looped (-1).
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"at 10 20 30", "play -1"}));
    krContact contact;
    EXPECT_EQ(krSendMessage<krContact>(*chopper, contact), 1);

    // Out and back in: the same order, the sound restarted where it is now.
    uint8_t flag = 0;
    // Leaving removes the shapes in the same order and stops the sound. Re-entering adds them
    // again and replays the sound at the new position.
    krSendMessage<krSceneDel>(*chopper, flag);
    chopper->position = {1.0f, 2.0f, 3.0f, 0.0f};
    krSendMessage<krSceneAdd>(*chopper, flag);
    ASSERT_EQ(rig.owner.log.size(), 18u);
    for (size_t i = 0; i < 6; ++i)
    {
        EXPECT_EQ(rig.owner.log[6 + i], std::make_pair('-', order[i])) << i;
        EXPECT_EQ(rig.owner.log[12 + i], std::make_pair('+', order[i])) << i;
    }
    EXPECT_EQ(engine.calls,
              (std::vector<std::string>{"at 10 20 30", "play -1", "stop", "at 1 2 3", "play -1"}));

    krSignalData reset{};
    // Reset removes the entity from the scene. That gives six more removals (24 entries in all)
    // and releases the engine sound.
    EXPECT_EQ(krSendMessage<krGameReset>(*chopper, reset), 1);
    EXPECT_EQ(rig.scene.GetEntity(id), nullptr);
    EXPECT_EQ(rig.owner.log.size(), 24u);
    EXPECT_TRUE(audio.made.empty()) << "the engine sound went back to the device";
}

TEST(krChopper, ListenersAreKeptInOrderWithRepeats)
{
    ChopperSceneRig rig;
    const std::unique_ptr<krChopper> chopper = krChopper::Create(&rig.game, rig.Record(u"Heli"));
    for (int32_t id : {5, 6, 5})
    {
        krEntityIdData listener{id};
        krSendMessage<krAddEntityListener>(*chopper, listener);
    }
    krEntityIdData gone{5};
    krSendMessage<krDelEntityListener>(*chopper, gone);
    // Removing 5 drops only its first entry, so {5, 6, 5} becomes {6, 5}.
    EXPECT_EQ(chopper->listeners, (std::vector<int32_t>{6, 5}));
}

} // namespace
