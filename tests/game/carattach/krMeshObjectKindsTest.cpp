/*
 * Tests how mesh attachment kinds are registered and then picked while a model is built. Each
 * table of kinds is checked to be keyed by the hash of its kind name. Registering again must leave
 * a factory that is already in place. Numbered ENTITY properties on a node are read in order until
 * the first name with no kind. A turret rides with the model's owner rather than its node. Light
 * records and light-named helpers give the expected objects, and emitter kinds are found by
 * element name and made fresh each time. Models are built through the AttachTest helpers
 * ModelLayout, Model and ClassNames.
 */
#include "engine/core/base/krString.h"
#include "game/carattach/krMeshObjectMesh.h"
#include "game/fx/lighting/krEffectLight.h"
#include "game/fx/mesh/krEffectEmitter.h"
#include "game/fx/mesh/krMeshEmitter.h"
#include "game/fx/particles/krDecalEmitter.h"
#include "game/fx/particles/krSparkEmitter.h"
#include "game/weapons/krTurret.h"
#include "tests/game/carattach/AttachTestSupport.h"

#include <gtest/gtest.h>

namespace
{

// The fixture adds nothing to AttachTest; it only gives these tests their own suite name.
class krMeshObjectKindsTest : public AttachTest
{
};

TEST_F(krMeshObjectKindsTest, EveryKindIsKeyedByItsNameHash)
{
    struct Row
    {
        const char16_t* name;
        uint32_t key;
    };
    // Each row pairs a kind name with the hash its table key must equal; the loop checks both the
    // hash itself and that the table holds that key once.
    const Row entityRows[] = {{u"EffectSystem", 0xB79A2B22}, {u"Sound", 0xFDAD0044},
                              {u"Rotator", 0xE5028A5A},      {u"Mesh", 0x324B9C43},
                              {u"Light", 0xB366B32E},        {u"SpeedTrail", 0x51C3A53D},
                              {u"krTurret", 0xB3813A3F}};
    const Row modelRows[] = {{u"HeadLight", 0x044BBF51},
                             {u"BrakeLight", 0xAB95C0F2},
                             {u"RealBrakeLight", 0x62BE8767},
                             {u"RearLight", 0x9E3D0BE5}};
    for (const Row& row : entityRows)
    {
        SCOPED_TRACE(krString(row.name).ToUtf8());
        EXPECT_EQ(krString(row.name).Hash(), row.key);
        EXPECT_EQ(krAdvancedMesh::EntityKinds().count(row.key), 1u);
    }
    for (const Row& row : modelRows)
    {
        SCOPED_TRACE(krString(row.name).ToUtf8());
        EXPECT_EQ(krString(row.name).Hash(), row.key);
        EXPECT_EQ(krAdvancedMesh::HelperKinds().count(row.key), 1u);
    }
    // The sizes show that no kinds are registered beyond the seven and four listed above.
    EXPECT_EQ(krAdvancedMesh::EntityKinds().size(), 7u);
    EXPECT_EQ(krAdvancedMesh::HelperKinds().size(), 4u);
    // Lights go to the default kind; the third list makes nothing.
    EXPECT_TRUE(krAdvancedMesh::LightKinds().empty());
    EXPECT_TRUE(krAdvancedMesh::MarkerKinds().empty());
    EXPECT_NE(krAdvancedMesh::DefaultLightKind(), nullptr);
    // One emitter kind key is checked here; the emitter test at the end covers the element names.
    EXPECT_EQ(krEntityEmitter::EmitterKinds().count(0x7F8FCD8E), 1u);
}

TEST_F(krMeshObjectKindsTest, AKindAlreadyRegisteredKeepsItsFactory)
{
    // Cleared first, so the final size counts only the planted factory plus what
    // RegisterMeshObjectKinds adds.
    krAdvancedMesh::EntityKinds().clear();
    // This factory makes nothing; only its address matters, compared after registration.
    struct Own : krMeshEntityFactory
    {
        std::unique_ptr<krMessageReceiver> Create(krAdvancedMesh*, krSubMesh*, const krPropertyTable&,
                                                  bool&) override
        {
            return nullptr;
        }
    } own;
    const uint32_t sound = krString(u"Sound").Hash();
    krAdvancedMesh::EntityKinds()[sound] = &own;
    // Registration must not overwrite a key already present: the planted Sound factory stays, and
    // the other six kinds fill in to make seven.
    RegisterMeshObjectKinds();
    EXPECT_EQ(krAdvancedMesh::EntityKinds()[sound], &own);
    EXPECT_EQ(krAdvancedMesh::EntityKinds().size(), 7u);
}

TEST_F(krMeshObjectKindsTest, NodePropertiesNameKindsUntilTheFirstUnknownNumber)
{
    // Part.KRM exists so the "Mesh" case has a file to load.
    PutModel(u"Part.KRM", ModelLayout({{}}));
    struct Case
    {
        const char* name;
        AttachProperties properties;
        std::vector<std::string> classes;
    };
    // Traced: an unknown plain ENTITY does not stop ENTITY1; in the numbered run an unknown
    // ENTITY2 stops ENTITY3; with no ENTITY1 nothing numbered is read; names match in any letter
    // case; SpeedTrail is known but makes nothing, so the run goes on to ENTITY1.
    const Case cases[] = {
        {"an unknown ENTITY, then a numbered sound",
         {{"ENTITY", "Horn"}, {"ENTITY1", "Sound"}},
         {"krEffectSound"}},
        {"a mesh, an unknown kind, a sound: the mesh only",
         {{"ENTITY1", "Mesh"}, {"FileName", "Part.KRM"}, {"ENTITY2", "Horn"}, {"ENTITY3", "Sound"}},
         {"krMeshObjectMesh"}},
        {"no first number", {{"ENTITY2", "Sound"}}, {}},
        {"letter case",
         {{"ENTITY", "sOUND"}, {"ENTITY1", "rotator"}},
         {"krEffectSound", "krMeshObjectRotator"}},
        {"a speed trail makes nothing", {{"ENTITY", "SpeedTrail"}, {"ENTITY1", "Light"}}, {"krEffectLight"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case builds a fresh one-node model, so no case sees sub-entities from another.
        const auto model = Model(ModelLayout({c.properties}));
        // ClassNames lists the made sub-entities in order, so both the order and the count are
        // checked.
        EXPECT_EQ(ClassNames(*model), c.classes);
    }
}

TEST_F(krMeshObjectKindsTest, ATurretIsCarriedByTheOwnerAndNotTiedToItsNode)
{
    // The turret owner is built with no running game; the model below is given its address as
    // owner.
    krTurret owner(NoRunningGame(), nullptr, nullptr);
    // The turret sits on the first node and a sound on the second, so the two can be compared.
    const auto model = Model(ModelLayout({{{"ENTITY", "krTurret"}}, {{"ENTITY", "Sound"}}}), &owner);
    ASSERT_EQ(model->GetSubEntities().size(), 2u);
    // A null subMesh means the turret is not tied to its node, while the sound beside it is.
    EXPECT_EQ(model->GetSubEntities()[0].subMesh, nullptr);
    EXPECT_NE(model->GetSubEntities()[1].subMesh, nullptr);
    auto* turret = static_cast<krTurret*>(model->GetSubEntities()[0].object.Get());
    EXPECT_EQ(turret->GetOwner(), &owner);
    EXPECT_EQ(turret->GetParent(), model.get());
    // Although not tied to the node, the turret still takes the node's name.
    EXPECT_EQ(turret->GetName().ToUtf8(), "Node0");

    // Placed with the model's first instance, not with its node.
    krMatrix34 m = krMatrix34::Identity;
    // Only an x translation of 5, so any other translation value stays 0.
    m.m[0][3] = 5.0f;
    model->SetOrientation(&m, 1, {}, {});
    // The turret's ownerWorld copies the first instance's translation.
    EXPECT_EQ(turret->ownerWorld.m[0][3], 5.0f);
    EXPECT_EQ(turret->ownerWorld.m[1][3], 0.0f);
}

TEST_F(krMeshObjectKindsTest, EveryLightRecordIsLitAndOnlyTheFourLightModelsAreMade)
{
    // A file for the HeadLight helper to load; the other helpers have none.
    PutModel(u"Models\\HeadLight.KRM", ModelLayout({{}}));
    meshfile::MeshLayout layout = ModelLayout({});
    // Three light records: one named like a light model, one with an unrelated name and one with
    // an empty name; all three are expected to become lights.
    layout.lights.resize(3);
    layout.lights[0].name = "HeadLight_L";
    layout.lights[1].name = "Lamp";
    layout.lights[2].name = "";
    // Of these helpers only HeadLight_01 yields a mesh; Exhaust and SideLight give no object.
    layout.helpers = {{"HeadLight_01", {}, {}}, {"Exhaust", {}, {}}, {"SideLight", {}, {}}};
    const auto model = Model(layout);
    // The lights from the records come first, then the helper's mesh.
    EXPECT_EQ(ClassNames(*model), (std::vector<std::string>{"krEffectLight", "krEffectLight", "krEffectLight",
                                                            "krMeshObjectMesh"}));
    for (const krEffectLight* light : SubEntitiesOf<krEffectLight>(*model))
        EXPECT_TRUE(light->enabled);
}

TEST_F(krMeshObjectKindsTest, EffectFileElementsEndingInEmitterNameTheirKinds)
{
    // Looks the element name up by HashStringA and creates that kind, or returns null when none is
    // registered.
    const auto make = [](const char* element) -> std::unique_ptr<krEntityEmitterKind>
    {
        const auto found = krEntityEmitter::EmitterKinds().find(HashStringA(element));
        if (found == krEntityEmitter::EmitterKinds().end()) return nullptr;
        return found->second->Create(NoRunningGame());
    };
    EXPECT_NE(dynamic_cast<krSparkEmitter*>(make("SparkEmitter").get()), nullptr);
    // The lowercase name finds the same kind, so the lookup ignores letter case.
    EXPECT_NE(dynamic_cast<krSparkEmitter*>(make("sparkemitter").get()), nullptr);
    EXPECT_NE(dynamic_cast<krMeshEmitter*>(make("MeshEmitter").get()), nullptr);
    EXPECT_NE(dynamic_cast<krDecalEmitter*>(make("DecalEmitter").get()), nullptr);
    EXPECT_NE(dynamic_cast<krEffectEmitter*>(make("EffectEmitter").get()), nullptr);
    // Neither the bare suffix nor an unregistered prefix has a kind.
    EXPECT_EQ(make("Emitter"), nullptr);
    EXPECT_EQ(make("FountainEmitter"), nullptr);
    // A new kind each time, in its default state.
    const auto first = make("MeshEmitter");
    const auto second = make("MeshEmitter");
    // Two creations give distinct objects, not a shared one.
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(first->OwnerId, 0);
}

} // namespace
