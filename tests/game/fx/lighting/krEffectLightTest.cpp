// The effect light: its element, the fade over its lifetime, following its
// owner, the intensity variable, its copies, and what hostile files give it.
#include "game/fx/lighting/krEffectLight.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/net/krNetScene.h"
#include "tests/game/fx/core/krEffectTestRig.h"
#include "tests/game/fx/core/krElementReading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace
{
// Parses the given XML into a freshly made light through ReadElementsInto and hands ownership to
// the caller.
std::unique_ptr<krEffectLight> EffectLightOf(const std::string& text)
{
    auto light = std::make_unique<krEffectLight>();
    ReadElementsInto(*light, text);
    return light;
}

// Sends a krUpdate with only stepTime set, the rest value-initialised to zero. This drives the
// fade, the age and the lifetime check.
void StepEffectLight(krEffectLight& light, float dt)
{
    krUpdateData update{};
    update.stepTime = dt;
    krSendMessage<krUpdate>(light, update);
}

// Reads the beam from GetBeamDirection and checks each component within 1e-4; `what` labels the
// failure.
void ExpectEffectLightBeam(const krEffectLight& light, const krVertex& expected, const char* what)
{
    const krVertex beam = light.GetBeamDirection();
    EXPECT_NEAR(beam.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(beam.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(beam.z, expected.z, 1e-4f) << what;
}
} // namespace

TEST(krEffectLight, TheElementAndItsChildrenSetTheLight)
{
    const auto light = EffectLightOf(R"(<Light TTL="3" type="spot" IntensityVar="Glow">
        <Fade Start="0.5" Speed="2"/><Pos x="1" y="2" z="3"/>
        <Diffuse0 r="0.5" g="0.25"/><Diffuse1 b="0" a="0.5"/><Specular r="0" a="2"/>
        <Attenuation ZNear="2" ZFar="50" InnerAngle="90" OuterAngle="100"/>
        <Fogging Intensity="0.25" Falloff="3"/>
        <Shadow Static="1" SizeX="256" SizeY="128" Dynamic="1" ZScale="2" ZBias="0.5"/>
        <Unknown x="9"/></Light>)");
    EXPECT_EQ(light->ttl, 3.0f);
    EXPECT_EQ(light->type, krFastLight::Spot);
    // Type "spot" also chooses the shader name krSpotLight.KRS.
    EXPECT_EQ(light->shaderName.View(), u"krSpotLight.KRS");
    ASSERT_TRUE(light->intensityVarId.has_value());
    // The variable is stored as HashStringA of the name as written, cast to int32.
    EXPECT_EQ(*light->intensityVarId, int32_t(HashStringA("Glow")));
    // Naming a variable starts the intensity at 0. A light without one keeps 1, as the last test
    // of the variable case shows.
    EXPECT_EQ(light->intensity, 0.0f);
    EXPECT_EQ(light->fadeStart, 0.5f);
    EXPECT_EQ(light->fadeSpeed, 2.0f);
    EXPECT_EQ(light->localPos.z, 3.0f);
    EXPECT_EQ(light->diffuse0.g, 0.25f);
    EXPECT_EQ(light->diffuse0.b, 1.0f) << "colour components not given keep white";
    EXPECT_EQ(light->diffuse1.a, 0.5f);
    EXPECT_EQ(light->specular.a, 2.0f);
    EXPECT_EQ(light->zFar, 50.0f);
    // InnerAngle is read in degrees: 90 * pi / 180 = 1.5707964.
    EXPECT_EQ(light->innerAngle, 1.5707964f);
    EXPECT_EQ(light->fogFalloff, 3.0f);
    // Static="1" maps to ShadowWanted, and SizeY lands in shadowHeight.
    EXPECT_EQ(light->shadowMode, krFastLight::ShadowWanted);
    EXPECT_EQ(light->shadowHeight, 128);
    EXPECT_EQ(light->dynamicShadow, 1);
    // Recomputing the light forgets the depth scale and bias.
    EXPECT_EQ(light->zScale, 2.0f);
    // ApplySettings sets zScale back to 1 and zBias to 0, whatever the Shadow element gave.
    light->ApplySettings();
    EXPECT_EQ(light->zScale, 1.0f);
    EXPECT_EQ(light->zBias, 0.0f);
    // A parsed light survives resets but stays off until Enable is called.
    EXPECT_TRUE(light->keepOnReset);
    EXPECT_FALSE(light->enabled);
}

TEST(krEffectLight, HostileValuesKeepTheLightSound)
{
    const krEffectLight defaults;
    // NaN and 1e40 inner angles keep the default angle. Static -1 and 9 give shadow mode 0, while
    // 3 is kept. A light without TTL gets 1e12, and TTL -1 is kept as -1.
    const struct
    {
        const char* text;
        float innerAngle;
        int32_t shadowMode;
        float ttl;
    } cases[] = {
        {R"(<Light><Attenuation InnerAngle="nan"/></Light>)", defaults.innerAngle, 0, 1e12f},
        {R"(<Light><Attenuation InnerAngle="1e40"/></Light>)", defaults.innerAngle, 0, 1e12f},
        {R"(<Light><Shadow Static="-1"/></Light>)", defaults.innerAngle, 0, 1e12f},
        {R"(<Light><Shadow Static="9"/></Light>)", defaults.innerAngle, 0, 1e12f},
        {R"(<Light><Shadow Static="3"/></Light>)", defaults.innerAngle, 3, 1e12f},
        {R"(<Light TTL="-1"/>)", defaults.innerAngle, 0, -1.0f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        const auto light = EffectLightOf(c.text);
        EXPECT_EQ(light->innerAngle, c.innerAngle);
        EXPECT_EQ(light->shadowMode, c.shadowMode);
        EXPECT_EQ(light->ttl, c.ttl);
        // A light whose life is over goes out at its first update.
        light->Enable();
        StepEffectLight(*light, 0.1f);
        // One 0.1 step keeps the light on only when ttl exceeds 0.1: 1e12 stays lit and -1 goes
        // out.
        EXPECT_EQ(light->enabled, c.ttl > 0.1f);
    }
    // A direction of no length is taken as straight up; any length is one.
    const auto zero = EffectLightOf(R"(<Light><Dir x="0" y="0" z="0"/></Light>)");
    // A Dir with no attributes and one with y="2" are both expected to come out as the unit up
    // direction.
    const auto up = EffectLightOf(R"(<Light><Dir/></Light>)");
    const auto longUp = EffectLightOf(R"(<Light><Dir y="2"/></Light>)");
    for (krEffectLight* light : {zero.get(), up.get(), longUp.get()})
    {
        // The zero-length direction must not produce a NaN in w.
        EXPECT_TRUE(std::isfinite(light->localDir.w));
        const krQuaternion& q = light->localDir;
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-4f);
        // The beam is read from rotation, so localDir is copied there directly with no owner
        // transform.
        light->rotation = light->localDir;
        ExpectEffectLightBeam(*light, {0, 1, 0, 0}, "up");
    }
}

TEST(krEffectLight, DirectionsBecomeBeamsAlongThemselves)
{
    const struct
    {
        const char* dir;
        krVertex beam;
    } cases[] = {{R"(x="1" y="0")", {1, 0, 0, 0}},
                 {R"(x="0" y="-1")", {0, -1, 0, 0}},
                 {R"(y="0" z="1")", {0, 0, 1, 0}},
                 {R"(x="1" y="1" z="0")", {0.70710677f, 0.70710677f, 0, 0}}};
    // The (1, 1, 0) case normalises to 0.70710677 on x and y.
    for (const auto& c : cases)
    {
        const auto light = EffectLightOf(std::string("<Light><Dir ") + c.dir + "/></Light>");
        light->rotation = light->localDir;
        ExpectEffectLightBeam(*light, c.beam, c.dir);
    }
    // "Dir" (1, 0, 0) is stored as the inverse of the quarter turn about y.
    const auto x = EffectLightOf(R"(<Light><Dir x="1" y="0"/></Light>)");
    // The quarter turn about y has y = sin(45) and w = cos(45), so its inverse stores y =
    // -0.70710677 and w = +0.70710677.
    EXPECT_NEAR(x->localDir.y, -0.70710677f, 1e-5f);
    EXPECT_NEAR(x->localDir.w, 0.70710677f, 1e-5f);
}

// The expected colours fit t = (age - 0.5) / ((2 - 0.5) * speed), using the age set before the
// step, clamped to 0..1. For speed 1 and age 1.25, t = 0.75 / 1.5 = 0.5, halfway. For speed 0.5, t
// = 0.75 / 0.75 = 1. For age 1.75, t = 5/6, so r = 1/6 and a = 2/6. Speed 0 gives diffuse1 already
// at the start of the fade.
TEST(krEffectLight, ItFadesOverItsLifeAndGoesOutAtItsEnd)
{
    // ttl 2, fade from 0.5, colour (1, 0, 0, 2) to (0, 0, 1, 0).
    const struct
    {
        float speed;
        float age;
        krColor colour;
    } cases[] = {{1, 0.25f, {1, 0, 0, 2}},       {1, 0.5f, {1, 0, 0, 2}},
                 {1, 1.25f, {0.5f, 0, 0.5f, 1}}, {1, 2.0f, {0, 0, 1, 0}},
                 {0.5f, 1.25f, {0, 0, 1, 0}},    {2, 2.0f, {0.5f, 0, 0.5f, 1}},
                 {0, 0.5f, {0, 0, 1, 0}},        {1, 1.75f, {1.0f / 6, 0, 5.0f / 6, 1.0f / 3}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " age " << c.age);
        krEffectLight light;
        light.ttl = 2;
        light.fadeStart = 0.5f;
        light.fadeSpeed = c.speed;
        light.diffuse0 = {1, 0, 0, 2};
        light.diffuse1 = {0, 0, 1, 0};
        light.Enable();
        // Age is set after Enable so that Enable cannot clear it.
        light.age = c.age;
        StepEffectLight(light, 0.25f);
        EXPECT_NEAR(light.diffuse.r, c.colour.r, 1e-6f);
        EXPECT_NEAR(light.diffuse.b, c.colour.b, 1e-6f);
        EXPECT_NEAR(light.diffuse.a, c.colour.a, 1e-6f);
        // Out once its age reaches its time to live (1.75 + 0.25 is exactly 2).
        EXPECT_EQ(light.enabled, c.age + 0.25f < 2.0f);
    }
}

TEST(krEffectLight, ItFollowsItsOwnersTransform)
{
    auto light = EffectLightOf(R"(<Light><Pos z="2"/><Dir z="1" y="0"/></Light>)");
    krUpdateOrientationData placement{};
    // Turns z onto -x; translation (10, 0, 0).
    placement.transform.m[0][2] = 1;
    placement.transform.m[1][1] = 1;
    placement.transform.m[2][0] = -1;
    placement.transform.m[0][3] = 10;
    krSendMessage<krUpdateOrientation>(*light, placement);
    // Local position (0, 0, 2): row 0 gives 1 * 2 + 10 = 12 for x, and row 2 gives -1 * 0 = 0 for
    // z.
    EXPECT_NEAR(light->position.x, 12.0f, 1e-5f);
    EXPECT_NEAR(light->position.z, 0.0f, 1e-5f);
    // The w component of the position stays 0.
    EXPECT_EQ(light->position.w, 0.0f);
    // The beam was local z; the owner turns it onto world x.
    ExpectEffectLightBeam(*light, {1, 0, 0, 0}, "turned");
    // The shadow camera moves to the new position, so the orientation update also recomputes the
    // light's derived state.
    EXPECT_EQ(light->shadowCamera.position.x, light->position.x) << "recomputed";
}

TEST(krEffectLight, ANamedVariableSetsTheIntensityAndCopiesKeepEverything)
{
    const auto light = EffectLightOf(R"(<Light IntensityVar="glow" TTL="4"/>)");
    const struct
    {
        const char16_t* name;
        const char16_t* value;
        float intensity;
    } steps[] = {{u"Other", u"3", 0.0f}, {u"GLOW", u"0.5", 0.5f}, {u"Glow", nullptr, 0.0f}};
    // "Other" hashes differently and is ignored, leaving 0. "GLOW" is expected to hash like "glow"
    // and sets 0.5. A null value for "Glow" drops the intensity to 0.
    for (const auto& s : steps)
    {
        // This narrows each char16_t unit to char, which assumes ASCII names.
        const std::string name(s.name, s.name + std::char_traits<char16_t>::length(s.name));
        krUpdateEffectVarData variable{int32_t(HashStringA(name.c_str())), s.value};
        krSendMessage<krUpdateEffectVar>(*light, variable);
        EXPECT_EQ(light->intensity, s.intensity) << name;
    }
    light->intensity = 0.5f;
    light->diffuse0 = {1, 1, 1, 2};
    light->diffuse1 = light->diffuse0;
    // The clone keeps ttl and the variable id. Its age starts at 0, and it has no entity id until
    // a scene adds it.
    std::unique_ptr<krMessageReceiver> copy(light->Clone());
    ASSERT_TRUE(copy->IsKindOf(krEffectLight::ClassId));
    auto& clone = static_cast<krEffectLight&>(*copy);
    EXPECT_EQ(clone.ttl, 4.0f);
    EXPECT_EQ(clone.age, 0.0f);
    EXPECT_EQ(clone.intensityVarId, light->intensityVarId);
    EXPECT_EQ(clone.GetEntityId(), 0);
    StepEffectLight(clone, 0.1f);
    // The expected alpha of 1 is diffuse alpha 2 at the copied intensity 0.5.
    EXPECT_EQ(clone.diffuse.a, 1.0f);

    // Without a variable nothing arrives.
    krEffectLight plain;
    krUpdateEffectVarData glow{int32_t(HashStringA("Glow")), u"0.25"};
    krSendMessage<krUpdateEffectVar>(plain, glow);
    // Without IntensityVar, the light ignores the variable and keeps its default intensity of 1.
    EXPECT_EQ(plain.intensity, 1.0f);
}

TEST(krEffectLight, ATableWithoutTtlGivesALightThatGoesOutAtOnce)
{
    krEffectLight light;
    // An empty table gives ttl 0, unlike XML without a TTL, which gives 1e12.
    light.ReadTTL(krPropertyTable());
    EXPECT_EQ(light.ttl, 0.0f);
    krPropertyTable table;
    table.Set(krString(u"TTL"), krString(u"1.5"));
    light.ReadTTL(table);
    EXPECT_EQ(light.ttl, 1.5f);
}

TEST(krEffectLight, AnEffectsLightEntersItsSceneLitAndAResetLeavesIt)
{
    EffectRig rig;
    rig.Put("FX\\Lamp.xml", "<FX><Light TTL='10' Type='Omni'><Pos y='1'/></Light></FX>");
    // The effect is spawned at (5, 0, 0), and one rig step places and enables its parts.
    krEffectSystem* effect = rig.Spawn("FX\\Lamp.xml", {5, 0, 0, 0});
    rig.Step();
    krEffectLight* light = rig.PartOf<krEffectLight>(*effect);
    ASSERT_NE(light, nullptr);
    EXPECT_NE(light->GetEntityId(), 0);
    EXPECT_TRUE(light->enabled);
    // The position is the spawn point plus the Pos offset: x 5 and y 1.
    EXPECT_EQ(light->position.x, 5.0f);
    EXPECT_EQ(light->position.y, 1.0f);

    // A reset leaves the light to its owner.
    krNetScene scene;
    auto aloneOwned = std::make_unique<krEffectLight>();
    auto* alone = aloneOwned.get();
    // The scene takes ownership and hands back the id used to look the light up after the
    // broadcast.
    const int32_t id = scene.AddEntity(std::move(aloneOwned));
    krSignalData reset;
    scene.Broadcast<krGameReset>(reset);
    // Because keepOnReset is set, the entity is still registered under the same id after
    // krGameReset.
    EXPECT_EQ(scene.GetEntity(id), alone);
}
