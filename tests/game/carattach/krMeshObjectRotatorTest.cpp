/*
 * Tests krMeshObjectRotator: how it reads an axis and angle from node properties, and how each
 * update turns its node's rotation by the angle times the step time. It also checks that several
 * rotators on one node add their turns, and that loading a new mesh removes the old mesh's
 * rotators from the scene.
 */
#include "game/carattach/krMeshObjectRotator.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krSubMesh.h"
#include "tests/game/carattach/AttachTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace
{

class krMeshObjectRotatorTest : public AttachTest
{
};

TEST_F(krMeshObjectRotatorTest, TheAxisIsMadeUnitLengthAndNoAxisTurnsAboutNegativeZ)
{
    struct Case
    {
        AttachProperties properties;
        krVertex axis;
        float angle;
    };
    // Traced: no properties give axis (0, 0, -1) and angle 0; a zero axis also falls back to (0,
    // 0, -1); (0, 2, 0) becomes (0, 1, 0); (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8).
    const Case cases[] = {
        {{}, {0, 0, -1, 0}, 0.0f},
        {{{"AxisX", "0"}, {"AxisY", "0"}, {"AxisZ", "0"}, {"Angle", "2"}}, {0, 0, -1, 0}, 2.0f},
        {{{"AxisY", "2"}, {"Angle", "-1.5"}}, {0, 1, 0, 0}, -1.5f},
        {{{"AxisX", "3"}, {"AxisZ", "4"}}, {0.6f, 0, 0.8f, 0}, 0.0f},
    };
    for (const Case& c : cases)
    {
        krPropertyTable properties;
        for (const auto& [name, value] : c.properties)
            properties.Set(krString::FromUtf8(name.c_str()), krString::FromUtf8(value.c_str()));
        krMeshObjectRotator rotator(nullptr);
        // The constructor sets angle 1, and Read replaces it with Angle, or with 0 when Angle is
        // absent.
        EXPECT_EQ(rotator.angle, 1.0f);
        rotator.Read(properties);
        EXPECT_FLOAT_EQ(rotator.axis.x, c.axis.x);
        EXPECT_FLOAT_EQ(rotator.axis.y, c.axis.y);
        EXPECT_FLOAT_EQ(rotator.axis.z, c.axis.z);
        EXPECT_EQ(rotator.angle, c.angle);
    }
}

TEST_F(krMeshObjectRotatorTest, HalfATurnASecondTurnsThreeDegreesAStep)
{
    // An angle of pi, so each second is half a turn about y.
    const auto model = Model(ModelLayout({{{"ENTITY", "Rotator"}, {"AxisY", "1"}, {"Angle", "3.14159265"}}}));
    ASSERT_EQ(model->GetSubEntities().size(), 1u);
    krMessageReceiver& rotator = *model->GetSubEntities()[0].object.Get();
    EXPECT_TRUE(rotator.GetClassName().EqualsW(u"krMeshObjectRotator"));
    EXPECT_NE(model->GetSubEntities()[0].subMesh, nullptr);
    const krSubMesh& node = *static_cast<krMesh*>(model->GetMesh())->GetSubMesh(0);
    // One step of 1/60 s turns pi/60 radians, three degrees; the quaternion of that turn has y =
    // sin(1.5°) and w = cos(1.5°).
    Step(rotator, 1.0f / 60);
    const float half = 1.5f * std::numbers::pi_v<float> / 180.0f;
    EXPECT_NEAR(node.rotation.y, std::sin(half), 1e-6f);
    EXPECT_NEAR(node.rotation.w, std::cos(half), 1e-6f);
    // Sixty steps make pi radians, the half turn whose quaternion is (0, 1, 0, 0).
    for (int i = 1; i < 60; ++i)
        Step(rotator, 1.0f / 60);
    EXPECT_NEAR(node.rotation.x, 0.0f, 1e-5f);
    EXPECT_NEAR(node.rotation.y, 1.0f, 1e-5f);
    EXPECT_NEAR(node.rotation.z, 0.0f, 1e-5f);
    EXPECT_NEAR(node.rotation.w, 0.0f, 1e-5f);
}

TEST_F(krMeshObjectRotatorTest, TwoRotatorsOnANodeAddTheirTurnsInOrder)
{
    // Node 0 holds two rotators that share its properties, each turning 1 radian a second about z;
    // node 1 turns -1; node 2 has no Angle, so it turns 0.
    const auto model =
        Model(ModelLayout({{{"ENTITY", "Rotator"}, {"ENTITY1", "Rotator"}, {"AxisZ", "1"}, {"Angle", "1"}},
                         {{"ENTITY", "Rotator"}, {"AxisZ", "1"}, {"Angle", "-1"}},
                         {{"ENTITY", "Rotator"}, {"AxisZ", "1"}}}));
    ASSERT_EQ(model->GetSubEntities().size(), 4u);
    for (const krSubEntity& sub : model->GetSubEntities())
        Step(*sub.object.Get(), 0.5f);
    const krMesh& mesh = *static_cast<krMesh*>(model->GetMesh());
    // Twice half a radian; half a radian the other way; standing still.
    EXPECT_NEAR(mesh.GetSubMesh(0)->rotation.z, std::sin(0.5f), 1e-6f);
    // Node 1 turns -0.5 radians, so its z is -sin(0.25); node 0's two half-radian turns give
    // sin(0.5).
    EXPECT_NEAR(mesh.GetSubMesh(1)->rotation.z, -std::sin(0.25f), 1e-6f);
    EXPECT_EQ(mesh.GetSubMesh(2)->rotation.z, 0.0f);
    EXPECT_EQ(mesh.GetSubMesh(2)->rotation.w, 1.0f);
}

TEST_F(krMeshObjectRotatorTest, ANewMeshDeletesTheRotatorsOfTheOldOneFirst)
{
    PutModel(u"Fan.KRM", ModelLayout({{{"ENTITY", "Rotator"}, {"Angle", "1"}}}));
    PutModel(u"Still.KRM", ModelLayout({{}}));
    auto modelOwned = std::make_unique<krAdvancedMesh>(nullptr, krString(u"Fan.KRM"), krString(), 1);
    auto* model = modelOwned.get();
    ASSERT_NE(scene->AddEntity(std::move(modelOwned)), 0);
    // Taken before the reload, since the old sub-entity list is gone afterwards.
    const int32_t rotatorId = model->GetSubEntities().at(0).object.GetId();
    ASSERT_NE(scene->GetEntity(rotatorId), nullptr);
    // Loading a new mesh must delete the old mesh's rotators from the scene before the new file's
    // sub-entities are made.
    model->LoadMesh(nullptr, krString(u"Still.KRM"), krString(), 1);
    EXPECT_EQ(scene->GetEntity(rotatorId), nullptr);
    // An update of the whole scene reaches no rotator of the old mesh.
    krUpdateData update{};
    update.stepTime = 1.0f / 60;
    EXPECT_EQ(scene->Broadcast<krUpdate>(update), 0);
}

} // namespace
