// Emitter meshes: semi-implicit motion under their own gravity, spin about an
// axis of their own frame, life and reset, and drawing outside reflection views.
#include "game/fx/mesh/krEmitterMesh.h"
#include "tests/engine/mesh/MeshTestSupport.h"
#include "tests/game/fx/mesh/krMeshEffectRig.h"

#include <gtest/gtest.h>

#include <numbers>

namespace
{
// Holds one emitter mesh at a time: fake and id refer to the last one added, so each case builds a
// fresh rig.
struct EmitterMeshRig : MeshEffectRig
{
    // A mesh at the origin, turned as given, in the scene; fake records its draws.
    krEmitterMesh* Add(const krMatrix33& turn = krMatrix33::Identity)
    {
        auto owned = std::make_unique<FakeMesh>();
        fake = owned.get();
        fake->styleMask = ~0u;
        auto meshOwned = std::make_unique<krEmitterMesh>(game, std::move(owned));
        auto* mesh = meshOwned.get();
        const krMatrix34 placed = krMatrix34::FromRotation(turn, {});
        mesh->SetOrientation(&placed, 1, {}, {});
        // A long life, so that only the life test sees the mesh released.
        mesh->life = 100.0f;
        // The scene takes ownership; the id kept here is how Alive asks whether the scene still
        // holds the mesh.
        id = scene.AddEntity(std::move(meshOwned));
        return mesh;
    }
    // Broadcasts to every entity in the scene, as a game step would, with only the step time set.
    void Update(float dt)
    {
        krUpdateData update{};
        update.stepTime = dt;
        scene.Broadcast<krUpdate>(update);
    }
    bool Alive() const { return scene.GetEntity(id) != nullptr; }

    FakeMesh* fake = nullptr;
    int32_t id = 0;
};

TEST(krEmitterMeshTest, GravityChangesTheVelocityBeforeItMovesTheMesh)
{
    EmitterMeshRig rig;
    krEmitterMesh* mesh = rig.Add();
    mesh->gravity = {0, -10, 0, 0};
    // Each row is velocity, then height after one more 0.1 s update: the velocity gains -1 first,
    // and the position moves by the new velocity, 0 - 0.1 = -0.1, then -0.1 - 0.2 = -0.3; moving
    // before the velocity changed would give 0 and -0.1.
    const float expected[2][2] = {{-1.0f, -0.1f}, {-2.0f, -0.3f}};
    for (const auto& e : expected)
    {
        rig.Update(0.1f);
        EXPECT_NEAR(mesh->GetVelocity().y, e[0], 1e-6f);
        EXPECT_NEAR(mesh->GetMatrix().GetTranslation().y, e[1], 1e-6f);
    }
}

TEST(krEmitterMeshTest, ItSpinsAQuarterTurnPerUpdateAboutItsOwnAxis)
{
    EmitterMeshRig rig;
    // Turned a quarter about x; spinning about its own z.
    const krMatrix33 start{{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}};
    krEmitterMesh* mesh = rig.Add(start);
    mesh->rollAxis = {0, 0, 1, 0};
    // A full turn per second held for 0.25 s gives a quarter turn.
    mesh->rollSpeed = 2.0f * std::numbers::pi_v<float>;
    rig.Update(0.25f);
    const krMatrix33 quarter{{{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}};
    // The quarter turn multiplies the start on the right, which is a spin about the mesh's own z
    // and not the world's.
    const krMatrix33 expected = start * quarter;
    const krMatrix33 got = mesh->GetMatrix().GetRotation();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got.m[r][c], expected.m[r][c], 1e-6f) << r << c;
    EXPECT_NEAR(mesh->GetAngularVelocity().z, 2.0f * std::numbers::pi_v<float>, 1e-6f);
}

TEST(krEmitterMeshTest, ItGoesWhenItsLifeIsUsedUpOrTheGameIsReset)
{
    const struct
    {
        float life;
        int updates; // the update that releases it
    } cases[] = {{1.0f, 4}, {0.0f, 1}, {-1.0f, 1}, {std::nanf(""), 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.life);
        EmitterMeshRig rig;
        rig.Add()->life = c.life;
        for (int i = 1; i < c.updates; ++i)
            rig.Update(0.25f);
        EXPECT_TRUE(rig.Alive());
        rig.Update(0.25f);
        EXPECT_FALSE(rig.Alive());
    }
    EmitterMeshRig rig;
    rig.Add();
    krSignalData reset{};
    // A game reset removes the mesh while it still has life left.
    rig.scene.Broadcast<krGameReset>(reset);
    EXPECT_FALSE(rig.Alive());
}

TEST(krEmitterMeshTest, AReflectionViewDrawsNothing)
{
    EmitterMeshRig rig;
    krEmitterMesh* mesh = rig.Add();
    krRenderContext render;
    render.passBit = 1;
    // A render from a view with a nonzero owner draws nothing; the same render with owner 0 draws
    // once.
    render.viewOwnerId = 7;
    krSendMessage<krRender>(*mesh, render);
    EXPECT_TRUE(rig.fake->draws.empty());
    render.viewOwnerId = 0;
    krSendMessage<krRender>(*mesh, render);
    EXPECT_EQ(rig.fake->draws.size(), 1u);
}

} // namespace
