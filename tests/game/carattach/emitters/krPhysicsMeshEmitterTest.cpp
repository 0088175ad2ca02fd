/*
 * Checks the emitter kinds that throw physics meshes shaped as spheres, boxes or capsules (LSS).
 * It covers how their elements and attributes are read into the kind, and what each thrown mesh
 * starts with. It also covers how the mesh behaves on update, visibility tests and game resets.
 * Definitions are fed element by element, through the fixture's Emitter or through Rocks below.
 * Throw spawns one mesh into the scene and returns it, or null when the container is unknown or
 * empty or the add is deferred. The rocks container's box mesh, with half extents (0.2, 0.5, 0.3),
 * gives the sizes the shapes are fitted to.
 */
#include "engine/core/base/krString.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "engine/physics/world/krGeometry.h"
#include "game/camera/krCamera.h"
#include "tests/game/carattach/emitters/EmitterTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <ode/ode.h>
#include <string>

namespace
{

class krPhysicsMeshEmitterTest : public EmitterTest
{
protected:
    // A kind of the element with the rocks, the element's further attributes
    // and a lifetime of 5 seconds, then the further elements.
    krEntityEmitter Rocks(const char* element, std::initializer_list<EffectElement> more = {},
                          std::initializer_list<const char*> attributes = {})
    {
        // OnStartElement reads the attributes as name-value pairs closed by nullptr. "Container
        // Rocks" always comes first, so every kind built here draws from the rocks.
        std::vector<const char*> own{"Container", "Rocks"};
        own.insert(own.end(), attributes.begin(), attributes.end());
        own.push_back(nullptr);
        krEntityEmitter emitter(rockGame);
        FeedEmitter(emitter, element, own.data());
        // A TTL of 5 to 5 makes every lifetime exactly 5, so tests can compare it after steps.
        FeedEmitter(emitter, "TTL", std::vector<const char*>{"Min", "5", "Max", "5", nullptr}.data());
        for (EffectElement next : more)
        {
            // Each further element lists its name first; the name is dropped from the pairs and a
            // closing nullptr is added.
            std::vector<const char*> pairs(next.begin() + 1, next.end());
            pairs.push_back(nullptr);
            FeedEmitter(emitter, next.front(), pairs.data());
        }
        return emitter;
    }
};

TEST_F(krPhysicsMeshEmitterTest, ADefaultDefinitionThrowsAPlainMeshOfEachShape)
{
    // The lowercase "boxmeshemitter" shows that element names are matched regardless of case.
    const std::pair<const char*, const char*> kinds[] = {
        {"SphereMeshEmitter", "krPhysicsMesh<krSphereGeometry>"},
        {"boxmeshemitter", "krPhysicsMesh<krBoxGeometry>"},
        {"LSSMeshEmitter", "krPhysicsMesh<krLSSGeometry>"}};
    for (const auto& [element, className] : kinds)
    {
        SCOPED_TRACE(element);
        krEntityEmitter emitter = Rocks(element);
        krPhysicsMeshBase* mesh = Throw(emitter, {1, 2, 3, 0}, {}, {0, 0, 4, 0});
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->GetClassName().ToUtf8(), className);
        krBody& body = mesh->Body();
        // These are the defaults when nothing is given: mass 10, gravity on, category 0x10
        // colliding with 0x1, and the geometry tied to the body.
        EXPECT_EQ(body.GetMass(), 10.0f);
        EXPECT_TRUE(body.IsEnabled());
        EXPECT_TRUE(body.GetGravityMode());
        EXPECT_EQ(mesh->GetGeometry().GetCategoryBits(), 0x10u);
        EXPECT_EQ(mesh->GetGeometry().GetCollideBits(), 0x1u);
        EXPECT_EQ(mesh->GetGeometry().GetBody(), &body);
        EXPECT_EQ(body.GetPosition().z, 3.0f);
        EXPECT_EQ(body.GetLinearVelocity().z, 4.0f);
        // No roll, no spin, no drag, no effects, never frozen.
        EXPECT_EQ(body.GetQuaternion().w, 1.0f);
        EXPECT_EQ(body.GetAngularVelocity().Length(), 0.0f);
        EXPECT_EQ(mesh->Friction0, 0.0f);
        EXPECT_EQ(mesh->Friction1, 0.0f);
        EXPECT_TRUE(mesh->HitEffect.IsEmpty());
        EXPECT_TRUE(mesh->ContactEffect.IsEmpty());
        // FLT_MAX means the physics timeout never runs out.
        EXPECT_EQ(mesh->RemainingPhysicsTime, FLT_MAX);
        EXPECT_EQ(mesh->Lifetime, 5.0f);
        // The first instance's translation x follows the throw position's x of 1.
        EXPECT_EQ(mesh->GetInstances().at(0).m[0][3], 1.0f);
    }
}

TEST_F(krPhysicsMeshEmitterTest, TheDefinitionsElementsAndAttributes)
{
    krEntityEmitter emitter =
        Emitter({{"LSSMeshEmitter", "Container", "Rocks", "SizeMultiplier", "2", "Friction0", "0.5",
                  "Friction1", "abc", "Mass", "nan", "Gravity", "0"},
                 {"Type", "Car", "0", "wORLD", "", "PhysicsTimeout", "inf"},
                 {"Collision", "Static", "1"},
                 {"collision", "Real", "1", "Detection", "1"},
                 {"DestroyType", "Car", "1", "Delay", "0.25"},
                 {"Contact", "Friction", "0.8", "ERP", "0.2", "CFM", "1e-5"},
                 {"Roll", "Start0", "1", "Start1", "2", "Speed0", "3", "Speed1", "4"},
                 {"RollY", "Min", "0.5", "Max", "0.75"},
                 {"TTL", "Min", "2", "Max", "1"},
                 {"Unknown", "Min", "9"}});
    const krPhysicsMeshEmitterBase& kind = KindOf(emitter);
    EXPECT_EQ(kind.Container.Resolve(rockGame), &rocks);
    EXPECT_EQ(kind.SizeMultiplier, 2.0f);
    EXPECT_EQ(kind.Friction0, 0.5f);
    // "abc" reads as 0, as do "nan" for Mass and "inf" for PhysicsTimeout.
    EXPECT_EQ(kind.Friction1, 0.0f);
    EXPECT_EQ(kind.Mass, 0.0f);
    EXPECT_FALSE(kind.Gravity);
    // Both Car "0" and wORLD "" set their bits, so only an attribute's presence counts, and
    // attribute names also ignore case. Car gives 0x200, as in DestroyMask, which leaves 0x1 for
    // World.
    EXPECT_EQ(kind.CategoryBits, 0x201u);
    EXPECT_EQ(kind.PhysicsTimeout, 0.0f);
    // A repeated mask element starts again.
    EXPECT_EQ(kind.CollideBits, 0x14u);
    EXPECT_EQ(kind.DestroyMask, 0x200u);
    EXPECT_EQ(kind.DestroyDelay, 0.25f);
    EXPECT_EQ(kind.ContactFriction, 0.8f);
    EXPECT_EQ(kind.ContactErp, 0.2f);
    EXPECT_EQ(kind.ContactCfm, 1e-5f);
    EXPECT_EQ(kind.Start0, 1.0f);
    EXPECT_EQ(kind.Speed1, 4.0f);
    // Roll scales default to 1 on each axis, and RollY alone replaces only y.
    EXPECT_EQ(kind.RollMin.x, 1.0f);
    EXPECT_EQ(kind.RollMin.y, 0.5f);
    EXPECT_EQ(kind.RollMax.y, 0.75f);
    EXPECT_EQ(kind.RollMax.z, 1.0f);
    // A minimum above the maximum is kept as written, not swapped. The Unknown element changes
    // nothing checked here.
    EXPECT_EQ(kind.TtlMin, 2.0f);
    EXPECT_EQ(kind.TtlMax, 1.0f);

    krEntityEmitter bare = Emitter({{"SphereMeshEmitter"}, {"Type"}});
    // With no attributes, Type gives no category bits, and with no TTL element both bounds are 0.
    EXPECT_EQ(KindOf(bare).CategoryBits, 0u);
    EXPECT_EQ(KindOf(bare).TtlMin, 0.0f);
    EXPECT_EQ(KindOf(bare).TtlMax, 0.0f);
}

TEST_F(krPhysicsMeshEmitterTest, AnUnknownContainerIsReportedAndThrowsNothing)
{
    krEntityEmitter emitter = Emitter({{"SphereMeshEmitter", "Container", "Pebbles%s"}});
    EXPECT_EQ(KindOf(emitter).Container.Resolve(rockGame), nullptr);
    // The name appears verbatim, %s included, in exactly one console message.
    EXPECT_EQ(console.Count(u"MeshContainer Pebbles%s not found"), 1);
    EXPECT_EQ(Throw(emitter), nullptr);
    // A container given only a name has nothing to throw, so this throw also yields null.
    krMeshContainer empty(rockGame);
    krXmlParseContext context(empty);
    const char* named[] = {"Name", "Empty", nullptr};
    empty.OnStartElement(context, "MeshContainer", named);
    empty.OnSceneAdd();
    krEntityEmitter none = Emitter({{"SphereMeshEmitter", "Container", "Empty"}});
    EXPECT_EQ(Throw(none), nullptr);
}

TEST_F(krPhysicsMeshEmitterTest, EffectPatternsListTheirFilesAndKeepAtMost64)
{
    // There are 70 files so that the Spark pattern exceeds the cap of 64.
    for (int i = 0; i < 70; ++i)
        files.Put(u"FX\\Spark" + krString::Format(u"%d", i).Detach() + u".xml", "<Effect/>");
    files.Put(u"FX\\Hit1.xml", "<Effect/>");
    files.Put(u"FX\\Hit2.xml", "<Effect/>");
    krEntityEmitter emitter = Emitter({{"SphereMeshEmitter", "Container", "Rocks"},
                                       {"HitEffect", "FileName", "FX\\Hit*.xml"},
                                       {"HitEffect", "FileName", "FX\\Hit1.xml"},
                                       {"ContactEffect", "FileName", "FX\\Spark*.xml", "Delay", "0.5"},
                                       {"HitEffect", "FileName", "..\\FX\\*.xml"}});
    const krPhysicsMeshEmitterBase& kind = KindOf(emitter);
    // The Hit pattern adds Hit1 and Hit2, and the explicit Hit1 is appended again as the third
    // entry, so duplicates are kept. The pattern starting with "..\\" adds nothing and is reported
    // once.
    ASSERT_EQ(kind.HitEffects.size(), 3u);
    EXPECT_TRUE(kind.HitEffects[2].EqualsW(u"FX\\Hit1.xml"));
    EXPECT_EQ(kind.ContactEffects.size(), krPhysicsMeshEmitterBase::kMaxEffectFiles);
    EXPECT_EQ(console.Count(u"FX\\Spark*.xml matches more than 64 files"), 1);
    EXPECT_EQ(console.Count(u"is not a data file name"), 1);
    EXPECT_EQ(kind.ContactEffectDelay, 0.5f);

    // Each throw picks one of each list.
    krPhysicsMeshBase* mesh = Throw(emitter);
    ASSERT_NE(mesh, nullptr);
    // Which file is picked is random, so only the prefix is checked.
    EXPECT_TRUE(mesh->HitEffect.StartsWithW(u"FX\\Hit"));
    EXPECT_TRUE(mesh->ContactEffect.StartsWithW(u"FX\\Spark"));
    EXPECT_EQ(mesh->ContactEffectDelay, 0.5f);
}

TEST_F(krPhysicsMeshEmitterTest, TheRollTurnsAboutAScaledAxisAndAddsToTheSpin)
{
    struct Case
    {
        const char* name;
        std::initializer_list<EffectElement> elements;
        krVertex axis; // components that must be 0 are 0, the others any sign
    };
    const Case cases[] = {
        {"x only", {{"RollY", "Min", "0", "Max", "0"}, {"RollZ", "Min", "0", "Max", "0"}}, {1, 0, 0, 0}},
        {"z only", {{"RollX", "Min", "0", "Max", "0"}, {"RollY", "Min", "0", "Max", "0"}}, {0, 0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        krEntityEmitter emitter = Rocks("SphereMeshEmitter", c.elements);
        // Speed0 and Speed1 are both 2, which fixes the spin's size, so only its axis differs
        // between cases.
        FeedEmitter(emitter, "Roll", std::vector<const char*>{"Speed0", "2", "Speed1", "2", nullptr}.data());
        krPhysicsMeshBase* mesh = Throw(emitter);
        ASSERT_NE(mesh, nullptr);
        const krVertex spin = mesh->Body().GetAngularVelocity();
        // Only magnitudes are compared because each axis may come out with either sign.
        EXPECT_NEAR(std::fabs(spin.x), 2.0f * c.axis.x, 1e-5f);
        EXPECT_NEAR(std::fabs(spin.y), 0.0f, 1e-5f);
        EXPECT_NEAR(std::fabs(spin.z), 2.0f * c.axis.z, 1e-5f);
    }
    // All scales 0: about (0, 0, -1); the spawn's own spin is added.
    krEntityEmitter still = Rocks("BoxMeshEmitter", {{"RollX", "Min", "0", "Max", "0"},
                                                     {"RollY", "Min", "0", "Max", "0"},
                                                     {"RollZ", "Min", "0", "Max", "0"},
                                                     {"Roll", "Speed0", "3", "Speed1", "3"}});
    // This spawns straight through the kind with an angular velocity of (0, 1, 0). The roll of 3
    // about (0, 0, -1) adds to it, giving (0, 1, -3).
    KindOf(still).Spawn(scene, {}, {}, {}, {0, 1, 0, 0});
    // The mesh is found through the last id the scene handed out.
    const auto* mesh = dynamic_cast<krPhysicsMeshBase*>(scene->GetEntity(int32_t(scene->GetNextId() - 1)));
    ASSERT_NE(mesh, nullptr);
    const krVertex spin = const_cast<krPhysicsMeshBase*>(mesh)->Body().GetAngularVelocity();
    EXPECT_FLOAT_EQ(spin.x, 0.0f);
    EXPECT_FLOAT_EQ(spin.y, 1.0f);
    EXPECT_FLOAT_EQ(spin.z, -3.0f);
}

TEST_F(krPhysicsMeshEmitterTest, TheOwnerComesFromTheEffectVariableAndEachEffectHasItsOwnCopy)
{
    krEntityEmitter emitter = Rocks("SphereMeshEmitter");
    // The copy holds its own kind, so effect variables sent to it leave the original's owner at 0.
    krEntityEmitter instance(emitter);
    SendEffectVar(instance, EffectVarOwnerId(), u"42");
    // A variable under any other name hash is ignored by the kind.
    SendEffectVar(instance, int32_t(HashStringW(u"HeadLight")), u"7");
    EXPECT_EQ(instance.GetKind()->OwnerId, 42);
    EXPECT_EQ(emitter.GetKind()->OwnerId, 0);
    EXPECT_EQ(KindOf(instance).Container.Resolve(rockGame), &rocks);
    krPhysicsMeshBase* owned = Throw(instance);
    ASSERT_NE(owned, nullptr);
    // The owner is copied into each mesh at throw time, and a later variable sent to the mesh
    // itself does not change it.
    EXPECT_EQ(owned->OwnerId, 42);
    krPhysicsMeshBase* loose = Throw(emitter);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->OwnerId, 0);
    krUpdateEffectVarData other{int32_t(HashStringW(u"Other")), u"5"};
    krSendMessage<krUpdateEffectVar>(*owned, other);
    EXPECT_EQ(owned->OwnerId, 42);
}

TEST_F(krPhysicsMeshEmitterTest, ShapesFitTheMeshBoxTimesTheSizeMultiplier)
{
    krEntityEmitter sphere = Rocks("SphereMeshEmitter", {}, {"SizeMultiplier", "2"});
    krPhysicsMeshBase* ball = Throw(sphere);
    ASSERT_NE(ball, nullptr);
    // The sphere's radius is the largest scaled half extent: 0.5 × 2 = 1.
    EXPECT_FLOAT_EQ(static_cast<krSphereGeometry&>(ball->GetGeometry()).GetRadius(), 1.0f);
    dMass mass;
    dBodyGetMass(ball->Body().GetBodyHandle(), &mass);
    // ODE's solid sphere inertia of 2/5 · m · r² gives 0.4 × 10 × 1² = 4.
    EXPECT_NEAR(mass.I[0], 0.4 * 10.0 * 1.0, 1e-5);

    krEntityEmitter box = Rocks("BoxMeshEmitter", {}, {"SizeMultiplier", "2"});
    krPhysicsMeshBase* crate = Throw(box);
    ASSERT_NE(crate, nullptr);
    const krVertex half = static_cast<krBoxGeometry&>(crate->GetGeometry()).GetHalfExtents();
    // Each half extent of (0.2, 0.5, 0.3) is doubled.
    EXPECT_FLOAT_EQ(half.x, 0.4f);
    EXPECT_FLOAT_EQ(half.y, 1.0f);
    EXPECT_FLOAT_EQ(half.z, 0.6f);

    krEntityEmitter capsule = Rocks("LSSMeshEmitter", {}, {"SizeMultiplier", "2"});
    krPhysicsMeshBase* pill = Throw(capsule);
    ASSERT_NE(pill, nullptr);
    const auto& capsuleShape = static_cast<krLSSGeometry&>(pill->GetGeometry());
    EXPECT_FLOAT_EQ(capsuleShape.GetLength(), 1.0f);
    // The radius matches √(0.4² + 0.6²) = √0.52 ≈ 0.72111, built from the scaled x and z half
    // extents.
    EXPECT_NEAR(capsuleShape.GetRadius(), 0.72111f, 1e-5f);
}

TEST_F(krPhysicsMeshEmitterTest, DragBrakesTheBodyAndTheMeshFollowsIt)
{
    krEntityEmitter emitter =
        Rocks("SphereMeshEmitter", {}, {"Friction0", "0.5", "Friction1", "0.1", "Gravity", "0"});
    krPhysicsMeshBase* mesh = Throw(emitter, {0, 5, 0, 0}, {}, {2, 0, 0, 0});
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->Body().GetGravityMode());
    mesh->Body().SetPosition({7, 5, 0, 0});
    Step(*mesh, 1.0f / 60);
    // At a speed of 2 the force matches −(0.5 × 2 + 0.1 × 2²) = −1.4, up to float rounding, and
    // without gravity y gets nothing.
    EXPECT_NEAR(mesh->Body().GetForce().x, -1.4000018f, 1e-6f);
    EXPECT_EQ(mesh->Body().GetForce().y, 0.0f);
    // The instance follows the body, which was moved by hand to x = 7.
    EXPECT_EQ(mesh->GetInstances().at(0).m[0][3], 7.0f);
    EXPECT_FLOAT_EQ(mesh->Lifetime, 5.0f - 1.0f / 60);
}

TEST_F(krPhysicsMeshEmitterTest, ThePhysicsTimeoutFreezesTheBodyAndTheMeshStays)
{
    krEntityEmitter emitter = Rocks("SphereMeshEmitter", {{"Type", "Detection", "1", "PhysicsTimeout", "0.1"},
                                                          {"Collision", "World", "1", "Car", "1"}});
    krPhysicsMeshBase* mesh = Throw(emitter, {0, 5, 0, 0});
    ASSERT_NE(mesh, nullptr);
    Step(*mesh, 0.05f);
    // Halfway through the 0.1 timeout, the body still runs and collides with World (0x1) and Car
    // (0x200).
    EXPECT_TRUE(mesh->Body().IsEnabled());
    EXPECT_EQ(mesh->GetGeometry().GetCollideBits(), 0x201u);
    Step(*mesh, 0.05f);
    // Once the timeout is spent, the body is disabled and the world bit leaves the collide bits,
    // so only cars remain.
    EXPECT_FALSE(mesh->Body().IsEnabled());
    EXPECT_EQ(mesh->GetGeometry().GetCollideBits(), 0x200u);
    mesh->Body().SetPosition({9, 9, 9, 0});
    Step(*mesh, 0.05f);
    // A frozen mesh no longer follows its body, so it stays at the throw's x of 0.
    EXPECT_EQ(mesh->GetInstances().at(0).m[0][3], 0.0f);
    // The lifetime keeps counting while frozen: 5 − 3 × 0.05 = 4.85.
    EXPECT_FLOAT_EQ(mesh->Lifetime, 4.85f);
}

TEST_F(krPhysicsMeshEmitterTest, DeferredAndImmediateAddsStartAlike)
{
    krEntityEmitter emitter =
        Rocks("BoxMeshEmitter", {{"Roll", "Start0", "0.5", "Start1", "1.5", "Speed0", "1", "Speed1", "2"}});
    // This is a turn of 45° about y, (0, sin 22.5°, 0, cos 22.5°), so 2 · y · w = sin 45°.
    const krQuaternion turned{0.0f, 0.38268343f, 0.0f, 0.9238795f};
    // Reseeding gives both throws the same roll start and speed.
    SeedRandom(5);
    krPhysicsMeshBase* now = Throw(emitter, {1, 2, 3, 0}, turned, {4, 5, 6, 0});
    ASSERT_NE(now, nullptr);
    SeedRandom(5);
    scene->SetAddDeferral(true);
    // With adds deferred the throw yields null. The mesh is reachable only through the id it was
    // given, and it gets its body when the adds are flushed.
    EXPECT_EQ(Throw(emitter, {1, 2, 3, 0}, turned, {4, 5, 6, 0}), nullptr);
    const int32_t laterId = int32_t(scene->GetNextId() - 1);
    scene->FlushPendingAdds();
    auto* later = dynamic_cast<krPhysicsMeshBase*>(scene->GetEntity(laterId));
    ASSERT_NE(later, nullptr);
    ASSERT_TRUE(later->HasBody());
    for (krPhysicsMeshBase* mesh : {now, later})
    {
        krBody& body = mesh->Body();
        EXPECT_EQ(body.GetPosition().y, 2.0f);
        EXPECT_EQ(body.GetLinearVelocity().z, 6.0f);
    }
    const krQuaternion a = now->Body().GetQuaternion();
    const krQuaternion b = later->Body().GetQuaternion();
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.w, b.w);
    EXPECT_EQ(now->Body().GetAngularVelocity().z, later->Body().GetAngularVelocity().z);
    // The mesh starts turned as the emitter, without its roll.
    EXPECT_NEAR(later->GetInstances().at(0).m[0][2], 2.0f * turned.y * turned.w, 1e-6f);
}

TEST_F(krPhysicsMeshEmitterTest, WithoutAWorldOwnerNoBodyIsMadeAndTheMeshGoesAtItsFirstUpdate)
{
    // Without a scene receiver, the mesh has no world to make its body in.
    scene->SetSceneReceiver(nullptr);
    krEntityEmitter emitter = Rocks("SphereMeshEmitter");
    krPhysicsMeshBase* mesh = Throw(emitter, {0, 1, 0, 0}, {}, {1, 0, 0, 0});
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->HasBody());
    const int32_t id = mesh->GetEntityId();
    krUpdateData update{};
    update.stepTime = 1.0f / 60;
    scene->Broadcast<krUpdate>(update);
    // A mesh without a body is removed at its first update.
    EXPECT_EQ(scene->GetEntity(id), nullptr);
}

TEST_F(krPhysicsMeshEmitterTest, TheClassesAreNamedAfterTheirShapes)
{
    EXPECT_EQ(krPhysicsMesh<krSphereGeometry>::ClassId, 1188134205);
    EXPECT_EQ(krPhysicsMesh<krBoxGeometry>::ClassId, 590259460);
    EXPECT_EQ(krPhysicsMesh<krLSSGeometry>::ClassId, 465610254);
    EXPECT_EQ(krHomingMesh<krSphereGeometry>::ClassId, 1005068088);
    EXPECT_EQ(krHomingMesh<krBoxGeometry>::ClassId, 1619042669);
    EXPECT_EQ(krHomingMesh<krLSSGeometry>::ClassId, 1483645543);
    EXPECT_TRUE(krHomingMesh<krBoxGeometry>::ClassName().EqualsW(u"krHomingMesh<krBoxGeometry>"));
    // These meshes are built outside any scene, only to ask about class relations.
    krPhysicsMesh<krBoxGeometry> plain(NoRunningGame(), nullptr);
    krHomingMesh<krBoxGeometry> homing(NoRunningGame(), nullptr);
    EXPECT_TRUE(plain.IsKindOf(krAdvancedMesh::ClassId));
    EXPECT_TRUE(homing.IsKindOf(krAdvancedMesh::ClassId));
    EXPECT_TRUE(homing.IsKindOf(krHomingMesh<krBoxGeometry>::ClassId));
    // A homing mesh is not a kind of the plain mesh of its shape, and each shape is its own class.
    EXPECT_FALSE(homing.IsKindOf(krPhysicsMesh<krBoxGeometry>::ClassId));
    EXPECT_FALSE(plain.IsKindOf(krPhysicsMesh<krSphereGeometry>::ClassId));
    EXPECT_TRUE(homing.HandlesMessage(krContact::ClassId));
    EXPECT_TRUE(homing.HandlesMessage(krGameReset::ClassId));
}

TEST_F(krPhysicsMeshEmitterTest, AGameResetReleasesTheMeshAndVisibilityTestsItsShape)
{
    krEntityEmitter emitter = Rocks("SphereMeshEmitter");
    krPhysicsMeshBase* mesh = Throw(emitter, {0, 0, -10, 0});
    ASSERT_NE(mesh, nullptr);
    krCamera camera;
    const int32_t viewport[4] = {0, 0, 1024, 768};
    camera.SetViewport(viewport);
    camera.Update();
    krVisTest test;
    test.camera = &camera;
    krSendMessage<krVisTest>(*mesh, test);
    // With the default camera on a 1024 × 768 viewport, the mesh at z = −10 is visible. After only
    // the body moves to z = 10, with no step to move the instance, it is not.
    EXPECT_EQ(test.visible, 1);
    mesh->Body().SetPosition({0, 0, 10, 0});
    krSendMessage<krVisTest>(*mesh, test);
    EXPECT_EQ(test.visible, 0);

    const int32_t id = mesh->GetEntityId();
    krSignalData reset{};
    scene->Broadcast<krGameReset>(reset);
    // A game reset removes the mesh from the scene at once.
    EXPECT_EQ(scene->GetEntity(id), nullptr);
}

} // namespace
