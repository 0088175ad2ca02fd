// Force fields on real physics: bodies falling into the fields are pushed the
// stated way, and bodiless objects touching them are destroyed once the pass
// is over, with the collision pass on the main thread and on workers alike.
#include "game/forcefields/krForceField.h"
#include "game/forcefields/krForceField_Box.h"
#include "tests/game/forcefields/krFieldRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// One physics step of 1/60 s, used both for the field's update and for the world.
constexpr float kThreadsStep = 1.0f / 60.0f;

// Bodies in a ring around the centre, each with an entity id of its own.
std::vector<std::unique_ptr<FieldBody>> BodiesAround(FieldRig& rig, const krVertex& centre)
{
    std::vector<std::unique_ptr<FieldBody>> bodies;
    for (int32_t i = 0; i < 8; ++i)
    {
        // i % 4 spreads x over −4.5, −1.5, 1.5 and 4.5, and i / 4 puts z at −2 or 2, each body 2
        // above the centre.
        const float x = float(i % 4) * 3.0f - 4.5f;
        const float z = float(i / 4) * 4.0f - 2.0f;
        bodies.push_back(std::make_unique<FieldBody>(
            rig.owner.world, krVertex{centre.x + x, centre.y + 2.0f, centre.z + z, 0.0f}));
        // Ids 100 to 107 differ from the owner 1 and the wall 50, so no body is spared as the
        // owner.
        bodies.back()->target.SetEntityId(100 + i);
        bodies.back()->body.Enable();
        // Each box is added to the world so that Collide pairs it with the field's sphere.
        rig.owner.world.AddGeometry(&bodies.back()->box);
    }
    return bodies;
}

template <class Field> void RunField(FieldRig& rig, Field& field, int32_t steps)
{
    for (int32_t step = 0; step < steps; ++step)
    {
        // The collision pass gathers contacts first, the field pushes on its Step, then the world
        // integrates with those forces.
        rig.owner.world.Collide();
        FieldRig::Step(field, kThreadsStep);
        rig.owner.world.Step(kThreadsStep);
    }
}
} // namespace

TEST(ForceFieldThreads, FallingBodiesArePushedUpAndOutAsWithoutWorkers)
{
    for (const int32_t threads : {0, 4})
    {
        SCOPED_TRACE(threads);
        // Zero threads runs the collision pass on the main thread, four on workers; both must give
        // the same outcome.
        FieldRig rig(threads);
        const krVertex centre{20.0f, 0.0f, 20.0f, 0.0f};
        rig.scene.AddEntity(FieldRig::Read<krForceField>(
            R"(<ForceField MaxRadius="6" MinRadius="1"><AbsForce y="90000"/>
                                   <RelForce x="30000" z="30000"/></ForceField>)"));
        auto* field = static_cast<krForceField*>(rig.scene.FindEntityOfClass(krForceField::ClassId));
        FieldRig::SetOwner(*field, u"1");
        FieldRig::Place(*field, centre);
        auto bodies = BodiesAround(rig, centre);
        FieldTarget wall;
        wall.SetEntityId(50);
        // A bodiless box 3 below the centre, inside MaxRadius 6, with category 0x4 so it is
        // destroyed.
        krBoxGeometry wallBox{krVertex{0.5f, 0.5f, 0.5f, 0.0f}};
        wallBox.receiver = &wall;
        wallBox.SetCategoryBits(0x4);
        wallBox.SetPosition({centre.x, centre.y - 3.0f, centre.z, 0.0f});
        rig.owner.world.AddGeometry(&wallBox);
        RunField(rig, *field, 10);
        for (const auto& b : bodies)
        {
            const krVertex v = b->body.GetLinearVelocity();
            const krVertex at = b->body.GetPosition();
            EXPECT_GT(v.y, 0.0f);
            // Outward from the centre along x.
            EXPECT_GT(v.x * (at.x - centre.x), 0.0f);
            EXPECT_TRUE(b->target.taken.empty());
        }
        // The wall has no body, so it gets the fixed 1e7 damage.
        EXPECT_FALSE(wall.taken.empty());
        for (const krDamageMessageData& damage : wall.taken)
            EXPECT_FLOAT_EQ(damage.amount, 1e7f);
        // Geometry added by hand is taken out of the world before these objects go.
        rig.owner.world.RemoveGeometry(&wallBox);
        for (const auto& b : bodies)
            rig.owner.world.RemoveGeometry(&b->box);
        rig.scene.DeleteEntity(field, false);
    }
}

TEST(ForceFieldThreads, BoxPushesEachContactPointOnceWithImpulse)
{
    for (const int32_t threads : {0, 4})
    {
        SCOPED_TRACE(threads);
        FieldRig rig(threads);
        const krVertex centre{20.0f, 0.0f, 20.0f, 0.0f};
        rig.scene.AddEntity(FieldRig::Read<krForceField_Box>(
            R"(<ForceField_Box MaxRadius="20" Impulse="1"><Size x="4" y="4" z="4"/>
                                   <AbsForce y="600000"/></ForceField_Box>)"));
        auto* field = static_cast<krForceField_Box*>(rig.scene.FindEntityOfClass(krForceField_Box::ClassId));
        FieldRig::SetOwner(*field, u"1");
        FieldRig::Place(*field, centre);
        auto bodies = BodiesAround(rig, centre);
        // The first step gives the single impulse.
        RunField(rig, *field, 1);
        std::vector<float> rising;
        for (const auto& b : bodies)
            rising.push_back(b->body.GetLinearVelocity().y);
        RunField(rig, *field, 5);
        for (size_t i = 0; i < bodies.size(); ++i)
        {
            EXPECT_GT(rising[i], 0.0f);
            // Pushed once: gravity alone acts afterwards.
            EXPECT_NEAR(bodies[i]->body.GetLinearVelocity().y, rising[i] - 5.0f * 10.0f * kThreadsStep,
                        0.05f);
            // No Damage element, so no damage reaches the bodies.
            EXPECT_TRUE(bodies[i]->target.taken.empty());
        }
        for (const auto& b : bodies)
            rig.owner.world.RemoveGeometry(&b->box);
        rig.scene.DeleteEntity(field, false);
    }
}
