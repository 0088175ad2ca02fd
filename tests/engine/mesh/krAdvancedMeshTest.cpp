/*
 * Checks how krAdvancedMesh turns a mesh into sub-entities and how they behave. Sub-entities come
 * from sub-mesh ENTITY properties and from lights and helpers. Tests cover how they and attached
 * entities follow the entity into and out of a scene, what placement and effect variables they
 * hear, and how they go when the entity is destroyed or given a new mesh. The fixture registers a
 * ProbeFactory per kind in krAdvancedMesh's static kind tables and clears them afterwards, so each
 * test starts from the same registrations. Every created receiver is a Probe that records what it
 * hears, and the static alive set lets tests count which still exist.
 */
#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "tests/engine/mesh/MeshTestSupport.h"
#include "tests/engine/mesh/MeshTestVideo.h"
#include "tests/support/krSceneTestEntity.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

namespace
{

// Hands out ids through the base scene's TakeNextId; the tests expect ids given to entities and
// sub-entities to be nonzero, and a re-added sub-entity to get a new one.
class TestScene : public krScene
{
public:
    TestScene() : krScene(1) {}
    uint32_t NextId() override { return TakeNextId(); }
};

// A sub-entity or attached entity that keeps what it hears.
class Probe : public krMessageReceiver
{
    KR_CLASS(Probe, krMessageReceiver)
public:
    // Binds each message the tests inspect to the member that records it.
    static void DeclareMessages(krMessageDeclarer<Probe>& messages)
    {
        messages.Handle<krUpdateOrientation, &Probe::OnOrientation>();
        messages.Handle<krUpdateEffectVar, &Probe::OnEffectVar>();
        messages.Handle<krInitMeshEntity, &Probe::OnInit>();
    }
    // Construction and destruction keep alive in step with the probes that exist across every
    // test, which is how deletions are counted.
    explicit Probe(std::string kindName) : kind(std::move(kindName)) { alive.insert(this); }
    ~Probe() override { alive.erase(this); }

    void OnOrientation(const krUpdateOrientationData& data)
    {
        orientation = data;
        ++orientations;
    }
    void OnEffectVar(const krUpdateEffectVarData& data) { effect = data.value; }
    // Records the sibling count and the scene at the moment of init, so a test can show init comes
    // after every sub-entity of the mesh exists and before the entity joins any scene.
    void OnInit(const krInitMeshEntityData& data)
    {
        parent = data.parent;
        siblingsAtInit = data.parent->GetSubEntities().size();
        inSceneAtInit = GetOwnerScene() != nullptr;
        ++inits;
    }

    std::string kind;
    krUpdateOrientationData orientation;
    int orientations = 0;
    std::u16string effect;
    krAdvancedMesh* parent = nullptr;
    size_t siblingsAtInit = 0;
    // Starts true so that a probe that never heard init fails the check that it was outside a
    // scene.
    bool inSceneAtInit = true;
    int inits = 0;
    static inline std::set<Probe*> alive;
};

// Makes a probe named after the kind; "Follow" clears keep placement, "Nothing" makes none.
class ProbeFactory : public krMeshEntityFactory, public krMeshRecordFactory
{
public:
    explicit ProbeFactory(std::string kindName) : kind(std::move(kindName)) {}
    // "Follow" clears keepPlacement, so the entity sends it the main placement rather than one
    // built from the sub-mesh; "Nothing" returns null, and the entity then goes on to the next
    // numbered property without a sub-entity.
    std::unique_ptr<krMessageReceiver> Create(krAdvancedMesh*, krSubMesh*, const krPropertyTable&,
                                              bool& keepPlacement) override
    {
        if (kind == "Follow") keepPlacement = false;
        if (kind == "Nothing") return nullptr;
        return std::make_unique<Probe>(kind);
    }
    // Lights, markers and helpers get prefixed names so Kinds tells them apart from sub-mesh
    // kinds.
    std::unique_ptr<krMessageReceiver> Create(krAdvancedMesh*, const krMeshLight& light) override
    {
        return std::make_unique<Probe>("light " + Narrow(FakeMesh::NameOf(&light)));
    }
    std::unique_ptr<krMessageReceiver> Create(krAdvancedMesh*, const krMeshMarker& marker) override
    {
        return std::make_unique<Probe>("marker " + Narrow(FakeMesh::NameOf(&marker)));
    }
    std::unique_ptr<krMessageReceiver> Create(krAdvancedMesh*, const krMeshHelper& helper) override
    {
        return std::make_unique<Probe>("helper " + Narrow(FakeMesh::NameOf(&helper)));
    }
    // Narrows each UTF-16 unit to a char, enough for the ASCII names used here.
    static std::string Narrow(const krString& text)
    {
        return std::string(text.View().begin(), text.View().end());
    }
    std::string kind;
};

class krAdvancedMeshTest : public testing::Test
{
protected:
    // Registers the five sub-mesh kinds under the hash of their name; a sixth factory, "record",
    // serves the HeadLight helper and, as the default light kind, every light. No marker kind is
    // registered.
    krAdvancedMeshTest()
    {
        for (const char* kind : {"Light", "Sound", "Rotator", "Follow", "Nothing"})
        {
            factories.push_back(std::make_unique<ProbeFactory>(kind));
            krAdvancedMesh::EntityKinds()[krString::FromUtf8(kind).Hash()] = factories.back().get();
        }
        factories.push_back(std::make_unique<ProbeFactory>("record"));
        krAdvancedMesh::HelperKinds()[krString(u"HeadLight").Hash()] = factories.back().get();
        krAdvancedMesh::DefaultLightKind() = factories.back().get();
    }
    // Clears the static tables before the next test registers its own factories. The scene is
    // destroyed before the alive check because sub-entities and attachments still in it go with
    // it.
    ~krAdvancedMeshTest() override
    {
        krAdvancedMesh::EntityKinds().clear();
        krAdvancedMesh::HelperKinds().clear();
        krAdvancedMesh::DefaultLightKind() = nullptr;
        scene->Destroy();
        EXPECT_TRUE(Probe::alive.empty());
    }

    // A sub-mesh with the properties; placed by (0, 0, 1) and, with placement, by instance.
    FakeMesh::SubMesh&
    AddSubMesh(FakeMesh& mesh, std::initializer_list<std::pair<const char16_t*, const char16_t*>> properties,
               int32_t placement = 1, int32_t instance = 0)
    {
        FakeMesh::SubMesh& subMesh = mesh.subMeshes.emplace_back();
        for (const auto& [name, value] : properties)
            subMesh.properties.Set(krString(name), krString(value));
        // Every sub-mesh sits at (0, 0, 1) locally, an offset a quarter turn about z leaves in
        // place, which the placement test relies on.
        subMesh.placement.position = {0, 0, 1, 0};
        subMesh.placement.placement = placement;
        subMesh.placement.instanceIndex = instance;
        return subMesh;
    }

    // The static_cast holds because every factory here makes only Probes.
    static std::vector<std::string> Kinds(const krAdvancedMesh& entity)
    {
        std::vector<std::string> kinds;
        for (const krSubEntity& sub : entity.GetSubEntities())
            kinds.push_back(static_cast<Probe*>(sub.object.Get())->kind);
        return kinds;
    }

    // at() throws on a bad index instead of reading past the list.
    static Probe& ProbeAt(const krAdvancedMesh& entity, size_t i)
    {
        return *static_cast<Probe*>(entity.GetSubEntities().at(i).object.Get());
    }

    std::vector<std::unique_ptr<ProbeFactory>> factories;
    // Freed through Destroy in the fixture's destructor.
    TestScene* scene = new TestScene;
};

TEST_F(krAdvancedMeshTest, SubMeshPropertiesNameKindsInOrder)
{
    struct Case
    {
        const char* name;
        std::initializer_list<std::pair<const char16_t*, const char16_t*>> properties;
        std::vector<std::string> kinds;
    };
    // Numbering starts at the plain ENTITY or, without it, at ENTITY1, and stops at the first
    // number whose kind is missing or unregistered. So "Horn" ends the list after Light, and
    // ENTITY2 alone gives nothing. A factory returning null skips its entry without ending the
    // list.
    const Case cases[] = {
        {"plain and numbered",
         {{u"ENTITY", u"Light"}, {u"ENTITY1", u"Sound"}, {u"ENTITY2", u"Rotator"}},
         {"Light", "Sound", "Rotator"}},
        {"an unknown first number ends the numbers",
         {{u"ENTITY", u"Light"}, {u"ENTITY1", u"Horn"}, {u"ENTITY2", u"Rotator"}},
         {"Light"}},
        {"numbers only", {{u"ENTITY1", u"Sound"}, {u"ENTITY2", u"rotator"}}, {"Sound", "Rotator"}},
        {"no first number", {{u"ENTITY2", u"Sound"}}, {}},
        {"kinds ignore case", {{u"ENTITY", u"light"}}, {"Light"}},
        {"a factory that makes nothing", {{u"ENTITY", u"Nothing"}, {u"ENTITY1", u"Sound"}}, {"Sound"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto mesh = std::make_unique<FakeMesh>();
        AddSubMesh(*mesh, c.properties);
        // The hidden second sub-mesh names Light, yet no case expects it, so hidden sub-meshes
        // make no sub-entities.
        AddSubMesh(*mesh, {{u"ENTITY", u"Light"}}).placement.hidden = true;
        // A null owner and no scene are enough for sub-entities to be made.
        const krAdvancedMesh entity(nullptr, std::move(mesh));
        EXPECT_EQ(Kinds(entity), c.kinds);
    }
}

TEST_F(krAdvancedMeshTest, LightsMarkersAndHelpersAfterTheSubMeshes)
{
    auto mesh = std::make_unique<FakeMesh>();
    AddSubMesh(*mesh, {{u"ENTITY", u"Sound"}});
    mesh->lights = {{krString(u"Lamp")}, {krString(u"Beacon")}};
    mesh->markers = {{krString(u"Spawn")}};
    // Only HeadLight has a helper kind, so Exhaust makes nothing; the order is sub-mesh entities,
    // then lights, then helpers.
    mesh->helpers = {{krString(u"HeadLight")}, {krString(u"Exhaust")}};
    mesh->bounds = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    FakeMesh* fake = mesh.get();
    // The owner is only compared with what GetOwner returns, so any pointer serves.
    krMessageReceiver* owner = reinterpret_cast<krMessageReceiver*>(fake);
    const krAdvancedMesh entity(owner, std::move(mesh));
    // Every light through the default kind; no marker kinds are registered.
    EXPECT_EQ(Kinds(entity),
              (std::vector<std::string>{"Sound", "light Lamp", "light Beacon", "helper HeadLight"}));
    EXPECT_EQ(entity.GetOwner(), owner);
    // The entity makes its own parameter set the mesh's parent.
    EXPECT_EQ(fake->parent, &const_cast<krAdvancedMesh&>(entity).GetParams());
    // Each heard its parent once, after all existed and before any scene.
    for (size_t i = 0; i < 4; ++i)
    {
        const Probe& probe = ProbeAt(entity, i);
        EXPECT_EQ(probe.inits, 1);
        EXPECT_EQ(probe.parent, &entity);
        // Four siblings at init: the sub-mesh entity, two lights and one helper all existed before
        // any heard init.
        EXPECT_EQ(probe.siblingsAtInit, 4u);
        EXPECT_FALSE(probe.inSceneAtInit);
    }
    // Without instances the world box is the mesh's own.
    const krBox box = entity.GetWorldBox();
    // The bounds hold centre (1, 2, 3) and half-extents (4, 5, 6), so z 3 and y 5 come through
    // unchanged.
    EXPECT_EQ(box.center.z, 3.0f);
    EXPECT_EQ(box.halfExtents.y, 5.0f);
}

TEST_F(krAdvancedMeshTest, SubEntitiesFollowTheEntityInAndOutOfItsScene)
{
    auto mesh = std::make_unique<FakeMesh>();
    AddSubMesh(*mesh, {{u"ENTITY", u"Sound"}, {u"ENTITY1", u"Light"}});
    auto entityOwned = std::make_unique<krAdvancedMesh>(nullptr, std::move(mesh));
    krAdvancedMesh* entity = entityOwned.get();
    // Adding the entity also gives each sub-entity an id under which the scene finds it.
    ASSERT_NE(scene->AddEntity(std::move(entityOwned)), 0);
    std::vector<int32_t> firstIds;
    for (const krSubEntity& sub : entity->GetSubEntities())
    {
        EXPECT_NE(sub.object.GetId(), 0);
        EXPECT_EQ(scene->GetEntity(sub.object.GetId()), sub.object.Get());
        firstIds.push_back(sub.object.GetId());
    }
    // Taking with false removes the entity from the scene but keeps it: the sub-entity ids drop to
    // 0 and no scene owns them, yet both probes live.
    std::unique_ptr<krAdvancedMesh> taken = scene->TakeEntity(entity, false);
    for (const krSubEntity& sub : entity->GetSubEntities())
    {
        EXPECT_EQ(sub.object.GetId(), 0);
        EXPECT_EQ(sub.object->GetOwnerScene(), nullptr);
        EXPECT_TRUE(sub.object.IsHeld());
    }
    EXPECT_EQ(Probe::alive.size(), 2u);
    // Re-adding registers the sub-entities again under fresh ids.
    scene->AddEntity(std::move(taken));
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_NE(entity->GetSubEntities()[i].object.GetId(), 0);
        EXPECT_NE(entity->GetSubEntities()[i].object.GetId(), firstIds[i]);
    }
}

TEST_F(krAdvancedMeshTest, PlacementOfSubEntitiesAndAttachments)
{
    auto mesh = std::make_unique<FakeMesh>();
    AddSubMesh(*mesh, {{u"ENTITY", u"Sound"}}, 1, 0);   // instance * local
    AddSubMesh(*mesh, {{u"ENTITY", u"Light"}}, 0);      // local
    AddSubMesh(*mesh, {{u"ENTITY", u"Follow"}}, 1, 0);  // the main placement
    AddSubMesh(*mesh, {{u"ENTITY", u"Rotator"}}, 1, 5); // an instance that is not there: local
    krAdvancedMesh* entity = krAddToScene(*scene, std::make_unique<krAdvancedMesh>(nullptr, std::move(mesh)));

    auto onSubMeshOwned = std::make_unique<Probe>("attached");
    Probe* onSubMesh = onSubMeshOwned.get();
    auto onEntityOwned = std::make_unique<Probe>("attached");
    Probe* onEntity = onEntityOwned.get();
    EXPECT_NE(entity->AttachEntity(std::move(onSubMeshOwned), entity->GetMesh()->GetSubMesh(0)), 0);
    EXPECT_NE(entity->AttachEntity(std::move(onEntityOwned), nullptr), 0);
    // No instances yet: the identity, and the local transform of the sub-mesh.
    EXPECT_EQ(onEntity->orientation.transform.m[0][3], 0.0f);
    // The sub-mesh attachment hears the local (0, 0, 1) offset; the entity attachment heard no
    // translation.
    EXPECT_EQ(onSubMesh->orientation.transform.m[2][3], 1.0f);

    // A quarter turn about z with translation (10, 0, 0). The offset (0, 0, 1) stays put under the
    // turn, so instance times local gives x 10 and z 1, and local alone gives x 0 and z 1. The
    // main placement gives x 10 and z 0, and Rotator's missing instance 5 falls back to local.
    krMatrix34 m = krMatrix34::FromRotation(krQuaternion{0, 0, kHalf, kHalf}.ToMatrix(), {10, 0, 0, 0});
    // One instance, velocity (1, 2, 3), angular velocity (4, 5, 6); every sub-entity hears both in
    // full.
    entity->SetOrientation(&m, 1, {1, 2, 3, 0}, {4, 5, 6, 0});
    const float expectedX[] = {10.0f, 0.0f, 10.0f, 0.0f};
    const float expectedZ[] = {1.0f, 1.0f, 0.0f, 1.0f};
    for (size_t i = 0; i < 4; ++i)
    {
        SCOPED_TRACE(ProbeAt(*entity, i).kind);
        const krUpdateOrientationData& heard = ProbeAt(*entity, i).orientation;
        EXPECT_NEAR(heard.transform.m[0][3], expectedX[i], 1e-6f);
        EXPECT_NEAR(heard.transform.m[2][3], expectedZ[i], 1e-6f);
        EXPECT_EQ(heard.velocity.y, 2.0f);
        EXPECT_EQ(heard.angularVelocity.z, 6.0f);
    }
    // Attached entities: the linear velocity only.
    EXPECT_NEAR(onSubMesh->orientation.transform.m[0][3], 10.0f, 1e-6f);
    // Attachments get the linear velocity while their angular velocity stays zero.
    EXPECT_EQ(onSubMesh->orientation.velocity.x, 1.0f);
    EXPECT_EQ(onSubMesh->orientation.angularVelocity.z, 0.0f);
    // The entity attachment hears the instance matrix itself.
    EXPECT_EQ(onEntity->orientation.transform.m[1][0], m.m[1][0]);

    // GetMatrix gives instance 0.
    EXPECT_EQ(entity->GetMatrix().m[0][3], 10.0f);

    // One deleted from the scene leaves the list at the next placement.
    scene->DeleteEntity(onEntity, true);
    // The deleted attachment still counts until the next SetOrientation prunes it.
    ASSERT_EQ(entity->GetAttachments().size(), 2u);
    entity->SetOrientation(&m, 1, {}, {});
    EXPECT_EQ(entity->GetAttachments().size(), 1u);
}

TEST_F(krAdvancedMeshTest, WorldBoxTurnsWithInstanceZero)
{
    auto mesh = std::make_unique<FakeMesh>();
    mesh->bounds = {{1, 0, 0, 0}, {1, 2, 3, 0}};
    krAdvancedMesh entity(nullptr, std::move(mesh));
    const krMatrix34 m = krMatrix34::FromRotation(krQuaternion{0, 0, kHalf, kHalf}.ToMatrix(), {0, 0, 5, 0});
    // Centre (1, 0, 0) turns to (0, 1, 0) and moves to (0, 1, 5); half-extents (1, 2, 3) swap x
    // and y to (2, 1, 3), with w kept at 0.
    entity.SetOrientation(&m, 1, {}, {});
    const krBox box = entity.GetWorldBox();
    EXPECT_NEAR(box.center.y, 1.0f, 1e-6f);
    EXPECT_NEAR(box.center.z, 5.0f, 1e-6f);
    EXPECT_NEAR(box.halfExtents.x, 2.0f, 1e-6f);
    EXPECT_NEAR(box.halfExtents.y, 1.0f, 1e-6f);
    EXPECT_NEAR(box.halfExtents.z, 3.0f, 1e-6f);
    EXPECT_EQ(box.halfExtents.w, 0.0f);
}

TEST_F(krAdvancedMeshTest, DetachDeletesOnlyTheEntitiesOfThatSubMesh)
{
    auto mesh = std::make_unique<FakeMesh>();
    AddSubMesh(*mesh, {});
    krAdvancedMesh* entity = krAddToScene(*scene, std::make_unique<krAdvancedMesh>(nullptr, std::move(mesh)));
    krSubMesh* subMesh = entity->GetMesh()->GetSubMesh(0);
    auto bOwned = std::make_unique<Probe>("b");
    Probe* b = bOwned.get();
    const int32_t idA = entity->AttachEntity(std::make_unique<Probe>("a"), nullptr);
    const int32_t idB = entity->AttachEntity(std::move(bOwned), subMesh);
    const int32_t idC = entity->AttachEntity(std::make_unique<Probe>("c"), nullptr);
    // Detaching with null deletes only the attachments made without a sub-mesh, a and c; b on
    // sub-mesh 0 stays listed with its sub-mesh.
    entity->DetachEntity(nullptr);
    EXPECT_EQ(scene->GetEntity(idA), nullptr);
    EXPECT_EQ(scene->GetEntity(idB), b);
    EXPECT_EQ(scene->GetEntity(idC), nullptr);
    ASSERT_EQ(entity->GetAttachments().size(), 1u);
    EXPECT_EQ(entity->GetAttachments()[0].subMesh, subMesh);

    // An entity without a scene attaches nothing; the probe goes.
    krAdvancedMesh loose;
    const size_t before = Probe::alive.size();
    // With no scene the attach returns 0, keeps nothing and destroys the probe, leaving the alive
    // count as before.
    EXPECT_EQ(loose.AttachEntity(std::make_unique<Probe>("refused"), nullptr), 0);
    EXPECT_TRUE(loose.GetAttachments().empty());
    EXPECT_EQ(Probe::alive.size(), before);
}

TEST_F(krAdvancedMeshTest, EffectVariablesReachSubEntitiesAndAttachmentsInTheScene)
{
    auto mesh = std::make_unique<FakeMesh>();
    AddSubMesh(*mesh, {{u"ENTITY", u"Sound"}});
    krAdvancedMesh* entity = krAddToScene(*scene, std::make_unique<krAdvancedMesh>(nullptr, std::move(mesh)));
    auto attachedOwned = std::make_unique<Probe>("attached");
    Probe* attached = attachedOwned.get();
    auto goneOwned = std::make_unique<Probe>("gone");
    Probe* gone = goneOwned.get();
    entity->AttachEntity(std::move(attachedOwned), nullptr);
    entity->AttachEntity(std::move(goneOwned), nullptr);
    // Deleting gone first leaves a dead attachment entry the broadcast must pass over.
    scene->DeleteEntity(gone, true);
    // The value reaches the sub-entity and the live attachment as text.
    entity->SetEffectVarByName(u"OwnerID", u"17");
    EXPECT_EQ(ProbeAt(*entity, 0).effect, u"17");
    EXPECT_EQ(attached->effect, u"17");
    // Skipped, not dropped.
    EXPECT_EQ(entity->GetAttachments().size(), 2u);
}

TEST_F(krAdvancedMeshTest, RenderingTestsThePassAndNeedsInstances)
{
    auto mesh = std::make_unique<FakeMesh>();
    // The mesh draws only in passes whose bit is in this mask, bit 2 here.
    mesh->styleMask = 1u << 2;
    FakeMesh* fake = mesh.get();
    krAdvancedMesh entity(nullptr, std::move(mesh));
    krRenderContext render;
    render.pass = 2;
    render.passBit = 1u << 2;
    render.style = 3;
    // No SetOrientation yet means no instances, so nothing is drawn even though the pass matches.
    entity.OnRender(render, nullptr);
    EXPECT_TRUE(fake->draws.empty());
    const krMatrix34 m[2] = {Translation(1, 0, 0), Translation(2, 0, 0)};
    // Two instance matrices give one draw covering both, with the render's style 3.
    entity.SetOrientation(m, 2, {}, {});
    entity.OnRender(render, nullptr);
    ASSERT_EQ(fake->draws.size(), 1u);
    EXPECT_EQ(fake->draws[0].count, 2);
    EXPECT_EQ(fake->draws[0].style, 3);
    render.pass = 1;
    render.passBit = 1u << 1;
    // Pass 1's bit is not in the mask, so nothing more is drawn.
    entity.OnRender(render, nullptr);
    EXPECT_EQ(fake->draws.size(), 1u);
    EXPECT_EQ(entity.GetStyleMask(0), 1u << 2);
    // DrawWithMatrix draws in pass 1 although its bit is outside the mask, using the given world
    // matrix.
    entity.DrawWithMatrix(Translation(7, 0, 0), render, nullptr);
    ASSERT_EQ(fake->draws.size(), 2u);
    EXPECT_EQ(fake->draws[1].world.m[0][3], 7.0f);
    EXPECT_EQ(fake->draws[1].pass, 1);

    // With no mesh the mask is 0 and both render calls must simply return.
    krAdvancedMesh bare;
    EXPECT_EQ(bare.GetStyleMask(0), 0u);
    bare.OnRender(render, nullptr);
    bare.DrawWithMatrix(krMatrix34::Identity, render, nullptr);
}

TEST_F(krAdvancedMeshTest, DestructionDeletesSubEntitiesAndLeavesAttachments)
{
    for (const bool inScene : {true, false})
    {
        SCOPED_TRACE(inScene);
        auto mesh = std::make_unique<FakeMesh>();
        AddSubMesh(*mesh, {{u"ENTITY", u"Sound"}, {u"ENTITY1", u"Light"}});
        auto* entity = krAddToScene(*scene, std::make_unique<krAdvancedMesh>(nullptr, std::move(mesh)));
        auto attachedOwned = std::make_unique<Probe>("attached");
        Probe* attached = attachedOwned.get();
        const int32_t attachedId = entity->AttachEntity(std::move(attachedOwned), nullptr);
        // Out of the scene, the entity is first taken and then destroyed by resetting its owner.
        std::unique_ptr<krAdvancedMesh> taken = inScene ? nullptr : scene->TakeEntity(entity, false);
        const size_t before = Probe::alive.size();
        if (inScene)
            scene->DeleteEntity(entity, true);
        else
            taken.reset();
        // Either way only the two sub-entities go; the attachment stays in the scene under its id.
        EXPECT_EQ(Probe::alive.size(), before - 2);
        EXPECT_EQ(scene->GetEntity(attachedId), attached);
        EXPECT_EQ(Probe::alive.count(attached), 1u);
    }
}

TEST_F(krAdvancedMeshTest, ASecondMeshReplacesWhatTheFirstMade)
{
    auto first = std::make_unique<FakeMesh>();
    AddSubMesh(*first, {{u"ENTITY", u"Sound"}});
    krAdvancedMesh* entity =
        krAddToScene(*scene, std::make_unique<krAdvancedMesh>(nullptr, std::move(first)));
    auto onEntityOwned = std::make_unique<Probe>("on the entity");
    Probe* onEntity = onEntityOwned.get();
    const int32_t oldId = entity->AttachEntity(std::make_unique<Probe>("on the old sub-mesh"),
                                               entity->GetMesh()->GetSubMesh(0));
    const int32_t keptId = entity->AttachEntity(std::move(onEntityOwned), nullptr);

    auto second = std::make_unique<FakeMesh>();
    AddSubMesh(*second, {{u"ENTITY", u"Light"}});
    // The new mesh brings a Light sub-entity in place of Sound; the attachment on the old sub-mesh
    // is deleted and the one on the entity kept.
    entity->SetMesh(nullptr, std::move(second));
    EXPECT_EQ(Kinds(*entity), std::vector<std::string>{"Light"});
    EXPECT_EQ(scene->GetEntity(oldId), nullptr);
    EXPECT_EQ(scene->GetEntity(keptId), onEntity);
    ASSERT_EQ(entity->GetAttachments().size(), 1u);
    // The new sub-entity and the entity's own attachment.
    EXPECT_EQ(Probe::alive.size(), 2u);

    // A null mesh drops the mesh and every sub-entity, leaving only the kept attachment alive.
    entity->SetMesh(nullptr, nullptr);
    EXPECT_EQ(entity->GetMesh(), nullptr);
    EXPECT_TRUE(entity->GetSubEntities().empty());
    EXPECT_EQ(Probe::alive.size(), 1u);
}

TEST_F(krAdvancedMeshTest, MeshesLoadFromTheirFilesAndReplaceWhatTheOldOneMade)
{
    MeshTestFiles files;
    meshfile::MeshLayout layout = SquareMesh({"Door"});
    // Sub-mesh properties are text lines ended by \r; both files share the square layout and
    // differ only in the kind.
    layout.subMeshes[0].properties = "ENTITY Sound\r";
    files.PutMesh(u"Door.KRM", meshfile::WriteMesh(layout));
    layout.subMeshes[0].properties = "ENTITY Light\r";
    files.PutMesh(u"Lamp.KRM", meshfile::WriteMesh(layout));

    krAdvancedMesh* entity =
        krAddToScene(*scene, std::make_unique<krAdvancedMesh>(nullptr, krString(u"Door.KRM"), krString(), 1));
    EXPECT_EQ(Kinds(*entity), std::vector<std::string>{"Sound"});
    // The loaded krMesh also gets the entity's parameter set as its parent.
    EXPECT_EQ(static_cast<krMesh*>(entity->GetMesh())->GetParent(), &entity->GetParams());
    const int32_t oldId =
        entity->AttachEntity(std::make_unique<Probe>("on the door"), entity->GetMesh()->GetSubMesh(0));

    // LoadMesh returns the new mesh, now the entity's, swapping Sound for Light and deleting what
    // was attached to the door's sub-mesh.
    krMeshInterface* lamp = entity->LoadMesh(nullptr, krString(u"Lamp.KRM"), krString(), 1);
    EXPECT_EQ(lamp, entity->GetMesh());
    EXPECT_EQ(Kinds(*entity), std::vector<std::string>{"Light"});
    EXPECT_EQ(scene->GetEntity(oldId), nullptr);
    // Only Lamp.KRM remains in the mesh cache once the door mesh is replaced.
    ASSERT_EQ(krMeshCache::Entries().size(), 1u);
    EXPECT_TRUE(krMeshCache::Entries()[0]->name.EqualsW(u"Lamp.KRM"));
}

} // namespace
