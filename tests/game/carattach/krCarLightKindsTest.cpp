/*
 * Checks how a model's light records, helper nodes and entity nodes become its sub-entities.
 * Record lights become krEffectLight objects whose kind, colours and shadow settings come from the
 * record. Name prefixes tie lights to intensity variables, and helpers load light models aimed at
 * their targets. Sound and EffectSystem nodes read their settings, and file names outside the
 * mounts are refused. Each test fills a layout from ModelLayout, builds it with Model and collects
 * the results with SubEntitiesOf, in the order the records or nodes were given.
 */
#include "engine/core/scene/krPhaseMessages.h"
#include "game/carattach/krMeshObjectMesh.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/fx/lighting/krEffectLight.h"
#include "game/fx/sound/krEffectSound.h"
#include "tests/game/carattach/AttachTestSupport.h"
#include "tests/support/krShaderParamValue.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace
{

// Uses AttachTest's helpers for the layouts, the model, the stepping and the console capture.
class krCarLightKindsTest : public AttachTest
{
protected:
    // Only the name and type are set; every other field keeps its default, so a test sees what a
    // bare record gives.
    static meshfile::Light LightRecord(const char* name, int32_t type = 0)
    {
        meshfile::Light light;
        light.name = name;
        light.type = type;
        return light;
    }
};

TEST_F(krCarLightKindsTest, ALightRecordSetsUpALitLightTurnedToItsBeam)
{
    meshfile::Light record = LightRecord("Lamp");
    record.position = {1, 2, 3, 0};
    const float colour[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    std::copy(colour, colour + 4, record.colour1);
    // Set so the specular check below can show that colour2 does not reach the light.
    record.colour2[0] = 0.9f;
    record.params[0] = 0.5f;
    record.params[1] = 40.0f;
    // A flag of 1 asks for a shadow; values[0] and values[1] become its width and height.
    record.flag = 1;
    record.values[0] = 512;
    record.values[1] = 256;
    meshfile::MeshLayout layout = ModelLayout({});
    layout.lights = {record};
    const auto model = Model(layout);
    const std::vector<krEffectLight*> lights = SubEntitiesOf<krEffectLight>(*model);
    ASSERT_EQ(lights.size(), 1u);
    const krEffectLight& light = *lights[0];
    // Type 0 gives an omni light.
    EXPECT_EQ(light.type, krEffectLight::Omni);
    EXPECT_EQ(light.position.z, 3.0f);
    // The record's position goes into both the world position and the local position.
    EXPECT_EQ(light.localPos.y, 2.0f);
    for (const krColor& diffuse : {light.diffuse0, light.diffuse1})
    {
        EXPECT_EQ(diffuse.r, 0.2f);
        EXPECT_EQ(diffuse.a, 0.8f);
    }
    // Specular stays all zero even though colour2 was set above.
    EXPECT_EQ(light.specular.r, 0.0f);
    EXPECT_EQ(light.specular.a, 0.0f);
    // params[0] and params[1] become the near and far planes.
    EXPECT_EQ(light.zNear, 0.5f);
    EXPECT_EQ(light.zFar, 40.0f);
    EXPECT_EQ(light.shadowMode, krFastLight::ShadowWanted);
    EXPECT_EQ(light.shadowWidth, 512);
    EXPECT_EQ(light.shadowHeight, 256);
    EXPECT_TRUE(light.enabled);
    // The identity turned by a quarter turn about z, then x, then y.
    for (const krQuaternion& q : {light.rotation, light.localDir})
    {
        EXPECT_NEAR(q.x, 0.0f, 1e-6f);
        EXPECT_NEAR(q.y, 0.7071068f, 1e-6f);
        EXPECT_NEAR(q.z, 0.7071068f, 1e-6f);
        EXPECT_NEAR(q.w, 0.0f, 1e-6f);
    }
    // Its beam (the third row of its matrix) runs along the record's y axis.
    const krMatrix33 beam = light.rotation.ToMatrix();
    EXPECT_NEAR(beam.m[2][0], 0.0f, 1e-6f);
    EXPECT_NEAR(beam.m[2][1], 1.0f, 1e-6f);
    EXPECT_NEAR(beam.m[2][2], 0.0f, 1e-6f);
    EXPECT_FALSE(light.intensityVarId.has_value());
    // A record light gets a ttl of 1e12, which is why it stays lit in the TTL test below.
    EXPECT_EQ(light.ttl, 1e12f);
}

TEST_F(krCarLightKindsTest, RecordTypesMapToTheLightsKinds)
{
    // Types 0 and 1 both give Omni, 2 gives Directional and 3 gives Spot; an unknown type such as
    // -1 falls back to Omni.
    const std::pair<int32_t, int32_t> types[] = {{0, krEffectLight::Omni},
                                                 {1, krEffectLight::Omni},
                                                 {2, krEffectLight::Directional},
                                                 {3, krEffectLight::Spot},
                                                 {-1, krEffectLight::Omni}};
    meshfile::MeshLayout layout = ModelLayout({});
    for (const auto& [type, kind] : types)
        layout.lights.push_back(LightRecord("Lamp", type));
    const auto model = Model(layout);
    const std::vector<krEffectLight*> lights = SubEntitiesOf<krEffectLight>(*model);
    // The lights come out in record order, so lights[i] belongs to types[i].
    ASSERT_EQ(lights.size(), std::size(types));
    for (size_t i = 0; i < lights.size(); ++i)
        EXPECT_EQ(lights[i]->type, types[i].second) << "record type " << types[i].first;
}

TEST_F(krCarLightKindsTest, LightNamesJoinTheGroupOfTheirFirstMatchingPrefix)
{
    // Prefixes match in any case: "brakelight2" joins BrakeLight and "COPLIGHT1_a" joins
    // CopLight1. "RealBrakeLight_1" joins its own group rather than BrakeLight, and "Lamp" matches
    // no group.
    const std::pair<const char*, const char16_t*> names[] = {
        {"HeadLight_L", u"HeadLight"},
        {"brakelight2", u"BrakeLight"},
        {"RealBrakeLight_1", u"RealBrakeLight"},
        {"RearLight", u"RearLight"},
        {"BoostLight", u"BoostLight"},
        {"COPLIGHT1_a", u"CopLight1"},
        {"CopLight2", u"CopLight2"},
        {"Lamp", nullptr},
    };
    meshfile::MeshLayout layout = ModelLayout({});
    for (const auto& [name, group] : names)
        layout.lights.push_back(LightRecord(name));
    const auto model = Model(layout);
    const std::vector<krEffectLight*> lights = SubEntitiesOf<krEffectLight>(*model);
    ASSERT_EQ(lights.size(), std::size(names));
    for (size_t i = 0; i < lights.size(); ++i)
    {
        SCOPED_TRACE(names[i].first);
        if (names[i].second)
            EXPECT_EQ(lights[i]->intensityVarId, int32_t(HashStringW(names[i].second)));
        else
            EXPECT_FALSE(lights[i]->intensityVarId.has_value());
    }
    // The real brake lights are not brake lights.
    model->SetEffectVarByName(u"BrakeLight", u"0.25");
    // Setting BrakeLight to 0.25 reaches only the brakelight2 light. RealBrakeLight_1 and the
    // ungrouped Lamp keep an intensity of 1.
    EXPECT_EQ(lights[1]->intensity, 0.25f);
    EXPECT_EQ(lights[2]->intensity, 1.0f);
    EXPECT_EQ(lights[7]->intensity, 1.0f);
    // A lit light shows its colour at the intensity.
    Step(*lights[1], 1.0f / 60);
    // After one step, the diffuse alpha carries the intensity of 0.25.
    EXPECT_EQ(lights[1]->diffuse.a, 0.25f);
}

TEST_F(krCarLightKindsTest, ALightNodeLivesForItsTtlAndALightRecordStaysOn)
{
    // Two Light entity nodes, one with no TTL and one with a TTL of 0.05, plus a HeadLight record:
    // three lights, with the nodes first.
    meshfile::MeshLayout layout =
        ModelLayout({{{"ENTITY", "Light"}}, {{"ENTITY", "Light"}, {"TTL", "0.05"}}});
    layout.lights = {LightRecord("HeadLight")};
    const auto model = Model(layout);
    const std::vector<krEffectLight*> lights = SubEntitiesOf<krEffectLight>(*model);
    ASSERT_EQ(lights.size(), 3u);
    // A node with no TTL setting reads a ttl of 0.
    EXPECT_EQ(lights[0]->ttl, 0.0f);
    EXPECT_EQ(lights[1]->ttl, 0.05f);
    // A light is lit when it enters a scene.
    for (krEffectLight* light : lights)
    {
        uint8_t quiet = 0;
        // krSceneAdd is sent by hand with a zero payload, and then each light takes one step of
        // 1/60 s.
        krSendMessage<krSceneAdd>(*light, quiet);
        Step(*light, 1.0f / 60);
    }
    // With a ttl of 0, the light is off after its first step; the 0.05 light at 1/60 s and the
    // record light are still on.
    EXPECT_FALSE(lights[0]->enabled);
    EXPECT_TRUE(lights[1]->enabled);
    EXPECT_TRUE(lights[2]->enabled);
    // Three more steps bring the 0.05 light to 4/60, about 0.067 s, which is past its ttl, so it
    // goes off.
    for (int i = 0; i < 3; ++i)
        Step(*lights[1], 1.0f / 60);
    EXPECT_FALSE(lights[1]->enabled);
}

TEST_F(krCarLightKindsTest, LightModelsLoadTheirFileAtTheRecordFacingTheTarget)
{
    // One empty node is enough for a light model file to load.
    meshfile::MeshLayout lamp = ModelLayout({{}});
    PutModel(u"Models\\RearLight.KRM", lamp);
    PutModel(u"Models\\HeadLight.KRM", lamp);
    meshfile::MeshLayout layout = ModelLayout({});
    // The helpers hold a name, a position and a target. "HeadLight_02" is expected to load
    // HeadLight.KRM, by its prefix.
    layout.helpers = {{"RearLight", {1, 2, 3, 0}, {1, 2, 3, 0}},
                      {"HeadLight_02", {0, 1, 0, 0}, {4, 1, 0, 0}}};
    const auto model = Model(layout);
    const std::vector<krMeshObjectMesh*> models = SubEntitiesOf<krMeshObjectMesh>(*model);
    ASSERT_EQ(models.size(), 2u);
    // Each light model is attached to the car model.
    EXPECT_EQ(models[0]->GetAttachOwner(), model.get());
    EXPECT_TRUE(
        static_cast<krMesh*>(models[0]->GetMesh())->GetData()->name.EqualsW(u"Models\\RearLight.KRM"));
    EXPECT_EQ(models[0]->localPosition.x, 1.0f);
    EXPECT_EQ(models[0]->localPosition.z, 3.0f);
    // Target on the position: facing (0, 0, -1).
    const krQuaternion& still = models[0]->localOrientation;
    EXPECT_NEAR(still.x, 0.0f, 1e-6f);
    // The quaternion (0, 1, 0, 0) is a half turn about y, so the third row of its matrix ends in
    // -1.
    EXPECT_NEAR(still.y, 1.0f, 1e-5f);
    EXPECT_NEAR(still.z, 0.0f, 1e-6f);
    EXPECT_NEAR(still.w, 0.0f, 1e-6f);
    const krMatrix33 facing = models[0]->localOrientation.ToMatrix();
    EXPECT_NEAR(facing.m[2][2], -1.0f, 1e-4f);
    // The model's z axis points at the target.
    const krMatrix33 toward = models[1]->localOrientation.ToMatrix();
    // The second helper stands at (0, 1, 0) and aims at (4, 1, 0), a direction of (1, 0, 0), which
    // is the matrix's third column.
    EXPECT_NEAR(toward.m[0][2], 1.0f, 1e-4f);
    EXPECT_NEAR(toward.m[1][2], 0.0f, 1e-4f);
    EXPECT_NEAR(toward.m[2][2], 0.0f, 1e-4f);

    // "ColorFade" follows the variable of the record's name.
    model->SetEffectVarByName(u"HeadLight", u"0.75");
    EXPECT_EQ(ShaderParamValue(models[1]->GetParams(), u"ColorFade"), std::vector<float>{0.75f});
    // The RearLight model has no ColorFade value, because only the HeadLight variable was set.
    EXPECT_TRUE(ShaderParamValue(models[0]->GetParams(), u"ColorFade").empty());
}

TEST_F(krCarLightKindsTest, ASoundReadsItsNodeAndMissingSettingsReadEmptyOrZero)
{
    // The first node sets every sound setting and the second sets none.
    const auto model = Model(ModelLayout({{{"ENTITY", "Sound"},
                                           {"Container", "Engine"},
                                           {"OffsetX", "1"},
                                           {"OffsetY", "2"},
                                           {"OffsetZ", "-3"},
                                           {"Looping", "7"},
                                           {"Volume", "0.5"},
                                           {"Min", "10"},
                                           {"Max", "200"}},
                                          {{"ENTITY", "Sound"}}}));
    const std::vector<krEffectSound*> sounds = SubEntitiesOf<krEffectSound>(*model);
    ASSERT_EQ(sounds.size(), 2u);
    const krEffectSound& full = *sounds[0];
    EXPECT_TRUE(full.containerName.EqualsW(u"Engine"));
    EXPECT_EQ(full.offset[0], 1.0f);
    EXPECT_EQ(full.offset[1], 2.0f);
    EXPECT_EQ(full.offset[2], -3.0f);
    // A Looping value of 7 reads as true.
    EXPECT_TRUE(full.looping);
    EXPECT_EQ(full.volume, 0.5f);
    EXPECT_EQ(full.minRange, 10.0f);
    EXPECT_EQ(full.maxRange, 200.0f);
    EXPECT_TRUE(full.fileName.IsEmpty()) << "a node's sound always plays from its container";
    const krEffectSound& bare = *sounds[1];
    EXPECT_TRUE(bare.containerName.IsEmpty());
    EXPECT_FALSE(bare.looping);
    EXPECT_EQ(bare.volume, 0.0f) << "not the element's default of 1";
    EXPECT_EQ(bare.minRange, 0.0f);
    EXPECT_EQ(bare.maxRange, 0.0f);

    // Placed at its offset from the node.
    krMatrix34 m = krMatrix34::Identity;
    m.m[0][3] = 10.0f;
    model->SetOrientation(&m, 1, {}, {});
    EXPECT_EQ(full.position.x, 11.0f);
    EXPECT_EQ(full.position.z, -3.0f);
}

TEST_F(krCarLightKindsTest, EffectsSitAtTheirOffsetOrAtTheNodesBoxCentre)
{
    // Three nodes: one with plain offsets, one with PosOffset "boxcenter" written in lowercase,
    // and one with the unknown value "Top".
    const auto model = Model(ModelLayout({
        {{"ENTITY", "EffectSystem"}, {"FileName", "Exhaust"}, {"OffsetX", "1"}, {"OffsetZ", "2"}},
        {{"ENTITY", "EffectSystem"}, {"FileName", "Exhaust"}, {"OffsetX", "1"}, {"PosOffset", "boxcenter"}},
        {{"ENTITY", "EffectSystem"}, {"FileName", "Exhaust"}, {"OffsetX", "1"}, {"PosOffset", "Top"}},
    }));
    const std::vector<krEffectSystem*> effects = SubEntitiesOf<krEffectSystem>(*model);
    ASSERT_EQ(effects.size(), 3u);
    for (const krEffectSystem* effect : effects)
    {
        EXPECT_TRUE(effect->GetFileName().EqualsW(u"Exhaust"));
        // Kept until the model deletes it.
        EXPECT_FALSE(effect->GetAutoRelease());
    }
    // The first effect sits at its OffsetX and OffsetZ.
    EXPECT_EQ(effects[0]->localOffset.m[0][3], 1.0f);
    EXPECT_EQ(effects[0]->localOffset.m[2][3], 2.0f);
    // The triangle's box, centred at (0.5, 0, 0.5).
    EXPECT_EQ(effects[1]->localOffset.m[0][3], 0.5f);
    EXPECT_EQ(effects[1]->localOffset.m[2][3], 0.5f);
    // The unknown "Top" falls back to the OffsetX of 1.
    EXPECT_EQ(effects[2]->localOffset.m[0][3], 1.0f);
    // The rotation part of the offset stays the identity.
    EXPECT_EQ(effects[1]->localOffset.m[1][1], 1.0f);
}

TEST_F(krCarLightKindsTest, FileNamesOutsideTheMountsAreRefused)
{
    // One name climbs with "..\\" and the other is an absolute path; each is refused, with one
    // console line apiece.
    const auto model = Model(ModelLayout({{{"ENTITY", "Mesh"}, {"FileName", "..\\Secret.KRM"}},
                                          {{"ENTITY", "EffectSystem"}, {"FileName", "/etc/passwd"}}}));
    EXPECT_TRUE(model->GetSubEntities().empty());
    EXPECT_EQ(console.Count(u"is not a data file name"), 2);
}

} // namespace
