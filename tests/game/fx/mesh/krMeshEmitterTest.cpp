// The mesh emitter kind: what it throws, its random draws in their order, its
// spin axis from the per-axis scales, and a container that is missing or gone.
#include "game/fx/mesh/krMeshEmitter.h"
#include "engine/core/math/krRandom.h"
#include "tests/game/fx/mesh/krMeshEffectRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace
{
// One element: its name, then attribute names and values.
using MeshEmitterElement = std::vector<const char*>;

struct MeshEmitterRig : MeshEffectRig
{
    // The Debris container is in the scene before any kind is read, so Kind's default
    // Container="Debris" finds it.
    MeshEmitterRig() { debris = Debris(); }

    // A kind of the game of the Debris container fed the further elements.
    krMeshEmitter Kind(std::initializer_list<MeshEmitterElement> elements, const char* container = "Debris")
    {
        krMeshEmitter kind(game);
        // The MeshEmitter element with its Container attribute goes first; the later elements are
        // read after the kind knows its container.
        const char* own[] = {"Container", container, nullptr};
        kind.OnStartElement("MeshEmitter", own);
        for (MeshEmitterElement element : elements)
        {
            // Each element is name first, then name and value pairs; dropping the name and adding
            // the null terminator turns it into the attribute array OnStartElement expects.
            std::vector<const char*> attributes(element.begin() + 1, element.end());
            attributes.push_back(nullptr);
            kind.OnStartElement(element.front(), attributes.data());
        }
        return kind;
    }
    // The mesh the kind throws, or null when none joined the scene.
    krEmitterMesh* Throw(krMeshEmitter& kind, const krQuaternion& orientation = {})
    {
        // Throw compares the emitter meshes in the scene before and after Spawn and takes the last
        // one as the new mesh, so it relies on new meshes being listed last.
        const std::vector<krEmitterMesh*> before = All<krEmitterMesh>();
        // Spawn at (1, 2, 3) with velocity (0, 5, 0); the last vector, (9, 9, 9), is the spin the
        // first test shows is ignored.
        kind.Spawn(&scene, {1, 2, 3, 0}, orientation, {0, 5, 0, 0}, {9, 9, 9, 0});
        const std::vector<krEmitterMesh*> after = All<krEmitterMesh>();
        return after.size() > before.size() ? after.back() : nullptr;
    }

    krMeshContainer* debris = nullptr;
};

TEST(krMeshEmitterTest, ASpawnDrawsMeshAxisScalesSpeedAngleAndLifeInThatOrder)
{
    MeshEmitterRig rig;
    krMeshEmitter kind = rig.Kind({{"Gravity", "x", "1", "y", "-9.8", "z", "0"},
                                   {"Roll", "Start0", "0", "Start1", "1", "Speed0", "2", "Speed1", "4"},
                                   {"RollX", "Min", "0.5", "Max", "1"},
                                   {"TTL", "Min", "1", "Max", "3"}});
    // Seeding 1 before the throw and again before the redraws replays the same sequence, so the
    // expected values match only if the emitter draws mesh index, direction, the three axis
    // scales, speed, angle and life in exactly this order.
    SeedRandom(1);
    krEmitterMesh* mesh = rig.Throw(kind);
    ASSERT_NE(mesh, nullptr);

    SeedRandom(1);
    const int index = RandomInt() % 3;
    const krVertex direction = RandomVector(1.0f, 1.0f);
    const float sx = RandomFloat(0.5f, 1.0f);
    // RollY and RollZ are not given, so their range is 1 to 1; they are still drawn, which keeps
    // the later draws in step.
    const float sy = RandomFloat(1.0f, 1.0f);
    const float sz = RandomFloat(1.0f, 1.0f);
    // The spin axis is the random direction scaled per axis and normalised; RollX between 0.5 and
    // 1 shrinks the x part before normalising.
    const krVertex axis = krVertex{direction.x * sx, direction.y * sy, direction.z * sz, 0}.Normalized();
    const float speed = RandomFloat(2.0f, 4.0f);
    // Speed comes from Speed0 to Speed1 (2 to 4) and the start angle from Start0 to Start1 (0 to
    // 1), both from the Roll element.
    const float angle = RandomFloat(0.0f, 1.0f);
    const float life = RandomFloat(1.0f, 3.0f);

    EXPECT_EQ(static_cast<krMesh*>(mesh->GetMesh())->GetData(),
              rig.debris->GetMeshes()[size_t(index)]->GetData());
    EXPECT_FLOAT_EQ(mesh->rollAxis.x, axis.x);
    EXPECT_FLOAT_EQ(mesh->rollAxis.y, axis.y);
    EXPECT_FLOAT_EQ(mesh->rollAxis.z, axis.z);
    EXPECT_FLOAT_EQ(mesh->rollSpeed, speed);
    EXPECT_FLOAT_EQ(mesh->life, life);
    EXPECT_FLOAT_EQ(mesh->gravity.y, -9.8f);
    // The start roll about the axis, in the spawn frame (identity here).
    const krQuaternion roll{axis.x * std::sin(angle / 2), axis.y * std::sin(angle / 2),
                            axis.z * std::sin(angle / 2), std::cos(angle / 2)};
    // With an identity spawn orientation the placed rotation is just the start roll about the
    // axis.
    const krMatrix33 expected = roll.ToMatrix();
    const krMatrix34 placed = mesh->GetMatrix();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(placed.m[r][c], expected.m[r][c], 1e-6f);
    // The translation's z is the spawn position's z, 3.
    EXPECT_FLOAT_EQ(placed.m[2][3], 3.0f);
    // The given spin is not used: the mesh spins about its axis only.
    EXPECT_FLOAT_EQ(mesh->GetAngularVelocity().x, axis.x * speed);
    EXPECT_FLOAT_EQ(mesh->GetVelocity().y, 5.0f);
}

// Cases compare absolute components because the random direction can flip the axis' sign.
TEST(krMeshEmitterTest, TheAxisScalesChooseTheSpinAxis)
{
    const struct
    {
        const char* name;
        std::initializer_list<MeshEmitterElement> elements;
        krVertex axis; // absolute components
    } cases[] = {
        {"y only", {{"RollX", "Min", "0", "Max", "0"}, {"RollZ", "Min", "0", "Max", "0"}}, {0, 1, 0, 0}},
        {"none",
         {{"RollX", "Min", "0", "Max", "0"},
          {"RollY", "Min", "0", "Max", "0"},
          {"RollZ", "Min", "0", "Max", "0"}},
         {0, 0, 1, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        MeshEmitterRig rig;
        krMeshEmitter kind = rig.Kind(c.elements);
        // Five throws each, so several random directions all reduce to the same axis.
        for (int i = 0; i < 5; ++i)
        {
            krEmitterMesh* mesh = rig.Throw(kind);
            ASSERT_NE(mesh, nullptr);
            EXPECT_FLOAT_EQ(std::fabs(mesh->rollAxis.x), c.axis.x);
            EXPECT_FLOAT_EQ(std::fabs(mesh->rollAxis.y), c.axis.y);
            EXPECT_FLOAT_EQ(std::fabs(mesh->rollAxis.z), c.axis.z);
        }
    }
    // All three scales 0: the axis is (0, 0, -1).
    MeshEmitterRig rig;
    krMeshEmitter flat = rig.Kind({{"RollX", "Min", "0", "Max", "0"},
                                   {"RollY", "Min", "0", "Max", "0"},
                                   {"RollZ", "Min", "0", "Max", "0"}});
    // With all three scales 0 the axis is exactly (0, 0, -1), not just ±z.
    EXPECT_FLOAT_EQ(rig.Throw(flat)->rollAxis.z, -1.0f);
}

TEST(krMeshEmitterTest, TheStartRollTurnsInTheSpawnFrame)
{
    MeshEmitterRig rig;
    // Spin axis ±y, start angle a quarter turn, spawned turned a quarter about z.
    krMeshEmitter kind = rig.Kind({{"RollX", "Min", "0", "Max", "0"},
                                   {"RollZ", "Min", "0", "Max", "0"},
                                   {"Roll", "Start0", "1.5707964", "Start1", "1.5707964"}});
    // The spawn orientation is a quarter turn about z: sin and cos of half of a quarter turn are
    // both 0.70710677.
    const krQuaternion q{0, 0, 0.70710677f, 0.70710677f};
    krEmitterMesh* mesh = rig.Throw(kind, q);
    ASSERT_NE(mesh, nullptr);
    const float s = std::sin(0.7853982f);
    // The roll is a quarter turn about the axis, ±y as the x and z scales are 0, so its half angle
    // is 0.7853982.
    const krQuaternion r{0, mesh->rollAxis.y * s, 0, std::cos(0.7853982f)};
    // The roll is applied in the spawn frame: the expected rotation is spawn orientation times
    // roll.
    const krMatrix33 expected = (q * r).ToMatrix();
    const krMatrix33 got = mesh->GetMatrix().GetRotation();
    for (int row = 0; row < 3; ++row)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(got.m[row][c], expected.m[row][c], 1e-6f);
    // q·r is not r·q here.
    EXPECT_GT(std::fabs(expected.m[0][2] - (r * q).ToMatrix().m[0][2]), 0.5f);
}

TEST(krMeshEmitterTest, WithoutALifeTheMeshGoesAtItsFirstUpdate)
{
    MeshEmitterRig rig;
    // No TTL element, so the life is 0.
    krMeshEmitter kind = rig.Kind({});
    krEmitterMesh* mesh = rig.Throw(kind);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->life, 0.0f);
    // The id is taken before the update because the mesh is removed by it and the pointer is not
    // used afterwards.
    const int32_t id = mesh->GetEntityId();
    krUpdateData update{};
    update.stepTime = 0.25f;
    rig.scene.Broadcast<krUpdate>(update);
    EXPECT_EQ(rig.scene.GetEntity(id), nullptr);
}

TEST(krMeshEmitterTest, AMissingOrDepartedContainerThrowsNothing)
{
    MeshEmitterRig rig;
    krMeshEmitter missing = rig.Kind({}, "Nope");
    // An unknown container name logs once when the kind is read, and that kind then throws
    // nothing.
    EXPECT_EQ(rig.console.Count(u"MeshContainer Nope not found"), 1);
    EXPECT_EQ(rig.Throw(missing), nullptr);

    // Bound while it was there; a clone keeps the name, not the container.
    krMeshEmitter bound = rig.Kind({});
    // The clone is made while Debris is in the scene; it keeps the container's name and looks it
    // up again, so it throws once Debris re-enters.
    std::unique_ptr<krEntityEmitterKind> copy = bound.Clone();
    rig.debris->OnSceneDel();
    EXPECT_EQ(rig.Throw(bound), nullptr);
    EXPECT_EQ(rig.Throw(static_cast<krMeshEmitter&>(*copy)), nullptr);
    rig.debris->OnSceneAdd();
    EXPECT_NE(rig.Throw(static_cast<krMeshEmitter&>(*copy)), nullptr);
}

} // namespace
