/*
 * Tests krMeshObjectMesh, the sub-entity that a "Mesh" node loads from its FileName. Covered here
 * are its class identity and message map, and how it nests in a model, sharing the model's owner,
 * scene and shader parameter fallback. Also covered are how its world transform combines the
 * placement with its local transform, how bound effect variables set shader parameters and pass on
 * to its own sub-entities, how it is tested for visibility, and the caps on nesting depth and on
 * count per model when a file names itself.
 */
#include "game/carattach/krMeshObjectMesh.h"
#include "game/camera/krCamera.h"
#include "game/fx/lighting/krEffectLight.h"
#include "tests/engine/mesh/MeshTestSupport.h"
#include "tests/game/carattach/AttachTestSupport.h"
#include "tests/support/krShaderParamValue.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

class krMeshObjectMeshTest : public AttachTest
{
protected:
    // A model with one "Mesh" node of the file.
    std::unique_ptr<krAdvancedMesh> Carrying(const char* fileName)
    {
        // Carrying builds a one-node model whose node loads the given file with a TextureAdd
        // suffix.
        return Model(ModelLayout({{{"ENTITY", "Mesh"}, {"FileName", fileName}, {"TextureAdd", "_Red"}}}));
    }

    static krMatrix34 Placement()
    {
        // A turn about z with translation (10, 20, 30).
        return krMatrix34::FromRotation(krQuaternion{0.0f, 0.0f, kHalf, kHalf}.ToMatrix(), {10, 20, 30, 0});
    }
};

TEST_F(krMeshObjectMeshTest, IsAnAdvancedMeshOfItsOwnClass)
{
    // Built with a missing file and a null owner; the class checks need no loaded mesh.
    krMeshObjectMesh mesh(nullptr, krString(u"Missing.KRM"), krString());
    EXPECT_TRUE(mesh.IsKindOf(krMeshObjectMesh::ClassId));
    EXPECT_TRUE(mesh.IsKindOf(krAdvancedMesh::ClassId));
    EXPECT_FALSE(mesh.IsKindOf(krEffectLight::ClassId));
    // The class id is pinned to this exact value.
    EXPECT_EQ(krMeshObjectMesh::ClassId, 961711240);
    EXPECT_TRUE(mesh.GetClassName().EqualsW(u"krMeshObjectMesh"));
    // The map falls back to the mesh entity's.
    EXPECT_TRUE(mesh.HandlesMessage(krSceneDel::ClassId));
    EXPECT_TRUE(mesh.HandlesMessage(krRender::ClassId));
}

TEST_F(krMeshObjectMeshTest, AMeshNodeCarriesTheFileWithItsOwnSubEntities)
{
    // Lamp.KRM holds one Light node; Model.KRM carries Lamp.KRM through a Mesh node.
    PutModel(u"Lamp.KRM", ModelLayout({{{"ENTITY", "Light"}}}));
    int ownerTag = 0;
    auto* owner = reinterpret_cast<krMessageReceiver*>(&ownerTag);
    PutModel(u"Model.KRM", ModelLayout({{{"ENTITY", "Mesh"}, {"FileName", "Lamp.KRM"}}}));
    auto modelOwned = std::make_unique<krAdvancedMesh>(owner, krString(u"Model.KRM"), krString(), 1);
    auto* model = modelOwned.get();
    const std::vector<krMeshObjectMesh*> meshes = SubEntitiesOf<krMeshObjectMesh>(*model);
    ASSERT_EQ(meshes.size(), 1u);
    krMeshObjectMesh& lamp = *meshes[0];
    // Sits on its node, and what it makes reaches the model's owner.
    EXPECT_NE(model->GetSubEntities()[0].subMesh, nullptr);
    EXPECT_EQ(lamp.GetOwner(), owner);
    // The light belongs to the lamp, not directly to the model.
    const std::vector<krEffectLight*> lights = SubEntitiesOf<krEffectLight>(lamp);
    ASSERT_EQ(lights.size(), 1u);

    // Into the scene with the model, with the model's fallback for parameters.
    krShaderParams fallback;
    model->GetParams().SetParent(&fallback);
    // Adding the model to the scene also registers the nested lamp and its light, so both get
    // nonzero ids.
    ASSERT_NE(scene->AddEntity(std::move(modelOwned)), 0);
    EXPECT_NE(lamp.GetEntityId(), 0);
    EXPECT_NE(lights[0]->GetEntityId(), 0);
    // The lamp's parameters share the same fallback as the model's.
    EXPECT_EQ(lamp.GetParams().GetParent(), &fallback);

    // The light follows the attached mesh.
    const krMatrix34 m = Placement();
    model->SetOrientation(&m, 1, {}, {});
    // With this placement the light ends at its translation, (10, 20, 30).
    EXPECT_NEAR(lights[0]->position.x, 10.0f, 1e-5f);
    EXPECT_NEAR(lights[0]->position.y, 20.0f, 1e-5f);
    EXPECT_NEAR(lights[0]->position.z, 30.0f, 1e-5f);
}

TEST_F(krMeshObjectMeshTest, TheIdentityLocalTransformRendersWithExactlyThePlacement)
{
    krMeshObjectMesh mesh(nullptr, krString(u"Missing.KRM"), krString());
    auto fake = std::make_unique<FakeMesh>();
    FakeMesh* drawn = fake.get();
    // SetMesh puts in a fake mesh that records each draw with its world matrix.
    mesh.SetMesh(nullptr, std::move(fake));
    krUpdateOrientationData update{Placement(), {1, 2, 3, 0}, {4, 5, 6, 0}};
    krSendMessage<krUpdateOrientation>(mesh, update);
    krRenderContext render;
    render.passBit = 1;
    krSendMessage<krRender>(mesh, render);
    ASSERT_EQ(drawn->draws.size(), 1u);
    // Compared byte for byte, so even a rounding difference from a product with the identity would
    // fail.
    EXPECT_EQ(std::memcmp(&drawn->draws[0].world, &update.transform, sizeof(krMatrix34)), 0);

    // Otherwise the local transform goes first: W = M x L.
    mesh.localPosition = {1, 0, 0, 0};
    // A local turn about x, with a local offset of one along x.
    mesh.localOrientation = {kHalf, 0.0f, 0.0f, kHalf};
    krSendMessage<krUpdateOrientation>(mesh, update);
    const krMatrix34& world = mesh.GetInstances().at(0);
    // Traced: the placement's z turn takes the local offset (1, 0, 0) onto world y, so the
    // translation is (10, 20, 30) + (0, 1, 0) = (10, 21, 30).
    EXPECT_NEAR(world.m[0][3], 10.0f, 1e-5f);
    EXPECT_NEAR(world.m[1][3], 21.0f, 1e-5f);
    EXPECT_NEAR(world.m[2][3], 30.0f, 1e-5f);
    // The placement's z turn after the local x turn: local y ends along world z.
    EXPECT_NEAR(world.m[2][1], 1.0f, 1e-5f);
}

TEST_F(krMeshObjectMeshTest, BoundEffectVariablesSetTheirParameterAndPassOn)
{
    PutModel(u"Lamp.KRM", ModelLayout({{{"ENTITY", "Light"}}}));
    krMeshObjectMesh mesh(nullptr, krString(u"Lamp.KRM"), krString());
    mesh.BindEffectVar(krString(u"ColorFade"), krString(u"HeadLight"));
    mesh.BindEffectVar(krString(u"Glow"), krString(u"headlight"));
    // Both names hash to the same key regardless of letter case, so the second binding is not
    // added.
    ASSERT_EQ(mesh.GetBindings().size(), 1u);
    // The key is the name's hash, the same value that keys the HeadLight helper kind.
    EXPECT_EQ(mesh.GetBindings().begin()->first, int32_t(0x044BBF51));
    krEffectLight& light = *SubEntitiesOf<krEffectLight>(mesh).at(0);
    // The light listens on the bound id, so the passed-on message reaches it.
    light.intensityVarId = int32_t(0x044BBF51);

    // Text that does not parse as a number sets 0.
    const std::pair<const char16_t*, float> values[] = {{u"0.5", 0.5f}, {u"abc", 0.0f}};
    for (const auto& [text, value] : values)
    {
        krUpdateEffectVarData update{int32_t(0x044BBF51), text};
        krSendMessage<krUpdateEffectVar>(mesh, update);
        EXPECT_EQ(ShaderParamValue(mesh.GetParams(), u"ColorFade"), std::vector<float>{value});
        // The light takes the same value, showing that the message also goes on to the
        // sub-entities.
        EXPECT_EQ(light.intensity, value);
    }
    // The first binding stays: the second parameter was made but is never set.
    EXPECT_TRUE(ShaderParamValue(mesh.GetParams(), u"Glow").empty());
    // A variable that is not bound is only passed on.
    krUpdateEffectVarData other{int32_t(HashStringW(u"Other")), u"3"};
    krSendMessage<krUpdateEffectVar>(mesh, other);
    // The unbound variable leaves ColorFade at the 0 set by "abc".
    EXPECT_EQ(ShaderParamValue(mesh.GetParams(), u"ColorFade"), std::vector<float>{0.0f});
}

TEST_F(krMeshObjectMeshTest, VisibilityTestsTheWorldBoxAgainstTheCamera)
{
    PutModel(u"Lamp.KRM", ModelLayout({{}}));
    krMeshObjectMesh mesh(nullptr, krString(u"Lamp.KRM"), krString());
    // Looking down negative z from the origin.
    krCamera camera;
    const int32_t viewport[4] = {0, 0, 1024, 768};
    camera.SetViewport(viewport);
    camera.Update();
    krUpdateOrientationData update{krMatrix34::Identity, {}, {}};
    // Ten units down negative z, in front of the camera, so the box is visible.
    update.transform.m[2][3] = -10.0f;
    krSendMessage<krUpdateOrientation>(mesh, update);
    krVisTest test;
    test.camera = &camera;
    krSendMessage<krVisTest>(mesh, test);
    EXPECT_EQ(test.visible, 1);
    // Ten units behind the camera, so the box is not visible.
    update.transform.m[2][3] = 10.0f;
    krSendMessage<krUpdateOrientation>(mesh, update);
    krSendMessage<krVisTest>(mesh, test);
    EXPECT_EQ(test.visible, 0);
}

TEST_F(krMeshObjectMeshTest, AMeshThatNamesItselfStopsAtTheNestingCap)
{
    // Loop.KRM carries itself, so without a cap it would nest without end.
    PutModel(u"Loop.KRM", ModelLayout({{{"ENTITY", "Mesh"}, {"FileName", "Loop.KRM"}}}));
    const auto model = Carrying("Loop.KRM");
    int depth = 0;
    const krAdvancedMesh* level = model.get();
    // Walks down through each level's first sub-entity until one has none; the number of steps is
    // the nesting depth.
    while (!level->GetSubEntities().empty())
    {
        level = static_cast<krMeshObjectMesh*>(level->GetSubEntities()[0].object.Get());
        ++depth;
    }
    EXPECT_EQ(depth, krMeshObjectMesh::kMaxNesting);
    // The cap is reported once per model, not once per level.
    EXPECT_EQ(console.Count(u"nest too deep"), 1);

    // The count starts again for the next model.
    const auto again = Carrying("Loop.KRM");
    // A second model logs again, so the depth count starts anew for each model.
    EXPECT_EQ(console.Count(u"nest too deep"), 2);
}

TEST_F(krMeshObjectMeshTest, MeshesThatNameThemselvesThriceStopAtTheCountCap)
{
    // Three Mesh entities on one node each carry Fork.KRM, so every level branches three ways.
    PutModel(u"Fork.KRM",
             ModelLayout(
                 {{{"ENTITY", "Mesh"}, {"ENTITY1", "Mesh"}, {"ENTITY2", "Mesh"}, {"FileName", "Fork.KRM"}}}));
    const auto model = Carrying("Fork.KRM");
    int made = 0;
    // A depth-first walk over every nested mesh, counting each sub-entity made.
    std::vector<const krAdvancedMesh*> open{model.get()};
    while (!open.empty())
    {
        const krAdvancedMesh* next = open.back();
        open.pop_back();
        for (const krSubEntity& sub : next->GetSubEntities())
        {
            open.push_back(static_cast<krMeshObjectMesh*>(sub.object.Get()));
            ++made;
        }
    }
    // The total stops at the per-model cap, and the cap is reported once.
    EXPECT_EQ(made, krMeshObjectMesh::kMaxPerModel);
    EXPECT_EQ(console.Count(u"nest too deep"), 1);
}

} // namespace
