/*
 * Tests how a world object reads its parameter table. It covers defaults taken from the table or
 * from the rig's render settings, finite results from hostile text, plugin creation under
 * conditions and a random chance, and the attached effect entity with its Lua condition. The
 * attached-effect tests put their own Lua host in the global scriptHost for the length of each
 * test, because the condition chunk runs through that host. The effect is made when the parameters
 * are read but joins the scene only on OnLevelLoaded, and each reset removes it and makes it again
 * if the condition still holds.
 */
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/math/krRandom.h"
#include "game/fx/core/krEffectSystem.h"
#include "game/fx/environment/krLightPlugin.h"
#include "game/fx/environment/krTripleLightPlugin.h"
#include "game/world/objects/krCollisionObject.h"
#include "tests/game/world/objects/krWorldObjectRig.h"
#include "tests/support/krConsoleTestSink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace
{

TEST(krWorldObjectParameters, DefaultsComeFromTheTableOrTheSettings)
{
    WorldObjectRig rig;
    // Render settings supply friction0, friction1 and the tire smoke index, in that order as the
    // checks below show.
    rig.render.surfaceDefaults = {0.75f, 1.25f, 3};
    krWorldObject* plain = rig.Place(0.0f);
    // With no LODDist the squared distance is 250000, which is 500 squared.
    EXPECT_EQ(plain->lodDistSquared, 250000.0f);
    EXPECT_TRUE(plain->onEnabledFunction.IsEmpty());
    EXPECT_FALSE(plain->hidden);
    EXPECT_EQ(plain->onReceiveCollideFlag, 0);
    EXPECT_EQ(plain->GetPlugin(), nullptr);
    EXPECT_EQ(plain->GetAttachedEntity(), nullptr);
    EXPECT_FALSE(plain->softCollision);
    EXPECT_EQ(plain->surfFriction0, 0.75f);
    EXPECT_EQ(plain->surfFriction1, 1.25f);
    EXPECT_EQ(plain->tireSmokeIndex, 3);
    EXPECT_EQ(plain->surfSlowdown, 0.0f);
    EXPECT_EQ(plain->surfBumpiness, 0.0f);
    EXPECT_TRUE(plain->foliageCollision);

    krWorldObject* set = rig.Place(0.0f, ObjectParameters({{u"LODDist", u"0"},
                                                           {u"OnReceiveCollideFlag", u"6"},
                                                           {u"SoftCollision", u"2"},
                                                           {u"SurfSlowdownTreshold", u"100"},
                                                           {u"SurfBumpiness", u"0.5"},
                                                           {u"TireSmokeIndex", u"5"},
                                                           {u"FoliageCollision", u"0"},
                                                           {u"Lua:OnEnabled", u"Open"}}));
    EXPECT_EQ(set->lodDistSquared, 0.0f);
    EXPECT_EQ(set->onReceiveCollideFlag, 6);
    // Any nonzero SoftCollision, here 2, turns it on.
    EXPECT_TRUE(set->softCollision);
    // A threshold of 100 reads back as 27.
    EXPECT_EQ(set->surfSlowdownThreshold, 27.0f);
    EXPECT_EQ(set->surfBumpiness, 0.5f);
    EXPECT_EQ(set->tireSmokeIndex, 5);
    EXPECT_FALSE(set->foliageCollision);
    EXPECT_TRUE(set->hidden) << "an object with Lua:OnEnabled is never shown";
}

TEST(krWorldObjectParameters, FoliageIsEnabledOnlyByANonZeroValue)
{
    WorldObjectRig rig;
    // The default mask keeps the low 16 bits; only a nonzero FoliageEnabled sets all 32.
    EXPECT_EQ(rig.Place(0.0f)->foliageMask, 0x0000FFFFu);
    EXPECT_EQ(rig.Place(0.0f, ObjectParameters({{u"FoliageEnabled", u"0"}}))->foliageMask, 0x0000FFFFu);
    EXPECT_EQ(rig.Place(0.0f, ObjectParameters({{u"FoliageEnabled", u"1"}}))->foliageMask, 0xFFFFFFFFu);
}

// Every number a hostile table can hold reads as its default or a finite value.
TEST(krWorldObjectParameters, HostileTextsGiveDefaultsOrFiniteValues)
{
    const std::u16string longText(10000, u'7');
    const char16_t* texts[] = {u"",     u"abc",  u"nan",   u"NaN",          u"inf",
                               u"-inf", u"1e39", u"-1e39", longText.c_str()};
    const char16_t* numbers[] = {u"LODDist",          u"SurfFriction0",       u"SurfFriction1",
                                 u"SurfSlowdown",     u"SurfBumpiness",       u"SurfSlowdownTreshold",
                                 u"TireSmokeIndex",   u"SoftCollision",       u"FoliageEnabled",
                                 u"FoliageCollision", u"OnReceiveCollideFlag"};
    WorldObjectRig rig;
    // Each pass puts the same text in every numeric key and in Plugin and Entity, so one object
    // sees that text everywhere.
    for (const char16_t* text : texts)
    {
        krPropertyTable table;
        for (const char16_t* name : numbers)
            table.Set(krString(name), krString(text));
        table.Set(krString(u"Plugin"), krString(text));
        table.Set(krString(u"Entity"), krString(text));
        krWorldObject* object = rig.Place(0.0f, table);
        // Failure messages show at most the first 12 bytes of the text.
        const std::string what = krString(text).ToUtf8().substr(0, 12);
        for (float value : {object->lodDistSquared, object->surfFriction0, object->surfFriction1,
                            object->surfSlowdown, object->surfBumpiness, object->surfSlowdownThreshold})
            EXPECT_TRUE(std::isfinite(value)) << what;
        EXPECT_GE(object->lodDistSquared, 0.0f) << what;
        EXPECT_EQ(object->GetPlugin(), nullptr) << what;
        EXPECT_EQ(object->GetAttachedEntity(), nullptr) << what;
        // A collision object reads the same table and must also end up with finite values.
        auto* wall = new krCollisionObject();
        wall->ReadParameters(table);
        EXPECT_TRUE(std::isfinite(wall->surfFriction0) && std::isfinite(wall->surfSlowdownThreshold)) << what;
        delete wall;
    }
    // Non-finite numbers take the defaults.
    krWorldObject* infinite =
        rig.Place(0.0f, ObjectParameters({{u"LODDist", u"1e20"}, {u"SurfFriction0", u"inf"}}));
    // 1e20 is a finite float, but its square, 1e40, is beyond float range, so the default of
    // 250000 is expected instead.
    EXPECT_EQ(infinite->lodDistSquared, 250000.0f);
    EXPECT_EQ(infinite->surfFriction0, 1.0f);
}

TEST(krWorldObjectParameters, PluginsFollowTheSettingsConditionsAndChance)
{
    WorldObjectRig rig;
    // Places an object with the table and returns its plugin, or null.
    const auto plugin = [&](const krPropertyTable& table) { return rig.Place(0.0f, table)->GetPlugin(); };

    // Plugin names match whatever their case.
    auto* street = dynamic_cast<krLightPlugin*>(
        plugin(ObjectParameters({{u"Plugin", u"streetlight"}, {u"LightMultiplier", u"2"}})));
    ASSERT_NE(street, nullptr);
    EXPECT_EQ(street->GetLightMultiplier(), 2.0f) << "the parameters were read";
    EXPECT_NE(dynamic_cast<krTripleLightPlugin*>(plugin(ObjectParameters({{u"Plugin", u"TrafficLight"}}))),
              nullptr);
    // An unknown plugin name makes no plugin.
    EXPECT_EQ(plugin(ObjectParameters({{u"Plugin", u"Lamp"}})), nullptr);

    // A condition the settings do not enable makes none, and still draws.
    SeedRandom(7);
    EXPECT_EQ(plugin(ObjectParameters({{u"Plugin", u"StreetLight"}, {u"PluginCondition", u"Snow"}})),
              nullptr);
    // The state after exactly one draw from seed 7 is kept for comparison.
    SeedRandom(7);
    RandomInt();
    const uint32_t afterOneDraw = GetRandomState();
    SeedRandom(7);
    plugin(ObjectParameters({{u"Plugin", u"StreetLight"}, {u"PluginCondition", u"Snow"}}));
    // Making the object with a disabled condition still uses up one random draw, so later draws do
    // not shift.
    EXPECT_EQ(GetRandomState(), afterOneDraw);

    // With Snow enabled and a chance of 0.5, about half of 1000 objects should get a plugin; the
    // bounds allow 60 either way.
    rig.render.enabledPluginConditions = {krString(u"Snow").Hash()};
    rig.render.pluginChance = 0.5f;
    SeedRandom(11);
    int32_t made = 0;
    for (int32_t i = 0; i < 1000; ++i)
        made +=
            plugin(ObjectParameters({{u"Plugin", u"StreetLight"}, {u"PluginCondition", u"Snow"}})) != nullptr;
    EXPECT_GT(made, 440);
    EXPECT_LT(made, 560);
}

// An effect whose condition chunk holds; the condition is run on each reset.
class AttachedEffectTest : public testing::Test
{
protected:
    // Puts this test's host in the global scriptHost and keeps the old one for TearDown to put
    // back.
    void SetUp() override { previous_ = std::exchange(scriptHost, &host_); }
    void TearDown() override { scriptHost = previous_; }

    krLuaHost host_{size_t(4) << 20};
    krLuaHost* previous_ = nullptr;
};

TEST_F(AttachedEffectTest, TheConditionChunkDecidesAndAFailingOneCountsAsFalse)
{
    WorldObjectRig rig;
    ConsoleCapture console;
    // Places an object whose Entity names the effect system in upper case, with a file, a y offset
    // of 2 and the given condition chunk, and returns the attached effect or null.
    const auto effect = [&](const char16_t* condition)
    {
        krWorldObject* object = rig.Place(0.0f, ObjectParameters({{u"Entity", u"KREFFECTSYSTEM"},
                                                                  {u"FileName", u"FX\\Lamp.xml"},
                                                                  {u"OffsetY", u"2"},
                                                                  {u"Lua:EntityCondition", condition}}));
        return dynamic_cast<krEffectSystem*>(object->GetAttachedEntity());
    };
    krEffectSystem* made = effect(u"return 1 < 2");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetFileName().ToUtf8(), "FX\\Lamp.xml");
    // OffsetY becomes the y translation of the effect's local offset.
    EXPECT_EQ(made->localOffset.m[1][3], 2.0f);
    EXPECT_EQ(effect(u"return false"), nullptr);
    EXPECT_EQ(effect(u"return nil"), nullptr);
    // A chunk that raises an error counts as false, and the object is still made.
    EXPECT_EQ(effect(u"error('no')"), nullptr);
    EXPECT_EQ(effect(u"\x1bLua"), nullptr) << "a precompiled chunk is refused";
    // None of the chunks, failing or not, leaves values on the Lua stack.
    EXPECT_EQ(lua_gettop(host_.GetState()), 0);
    EXPECT_NE(effect(u""), nullptr) << "no condition";

    // Another entity kind, and names outside the data folders, make none.
    EXPECT_EQ(rig.Place(0.0f, ObjectParameters({{u"Entity", u"EffectSystem"}, {u"FileName", u"FX\\A.xml"}}))
                  ->GetAttachedEntity(),
              nullptr);
    for (const char16_t* name : {u"..\\FX\\A.xml", u"/etc/passwd"})
        EXPECT_EQ(rig.Place(0.0f, ObjectParameters({{u"Entity", u"krEffectSystem"}, {u"FileName", name}}))
                      ->GetAttachedEntity(),
                  nullptr);
    // Each refused name logs the message once.
    EXPECT_EQ(console.Count(u"outside the data folders"), 2);
}

TEST_F(AttachedEffectTest, TheLevelLoadPlacesTheEffectAndAResetMakesItAgain)
{
    WorldObjectRig rig;
    // Sets the global that the condition chunk reads.
    host_.RunUtf8(0, "lampOn = true");
    krWorldObject* object = rig.Place(5.0f, ObjectParameters({{u"Entity", u"krEffectSystem"},
                                                              {u"FileName", u"FX\\Lamp.xml"},
                                                              {u"Plugin", u"StreetLight"},
                                                              {u"Lua:EntityCondition", u"return lampOn"}}));
    auto* effect = dynamic_cast<krEffectSystem*>(object->GetAttachedEntity());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetOwnerScene(), nullptr) << "not before the level is loaded";
    // Only OnLevelLoaded puts the effect into the scene, placed by the object's matrix at z 5.
    object->OnLevelLoaded();
    EXPECT_EQ(effect->GetOwnerScene(), &rig.scene);
    EXPECT_EQ(effect->transform.m[2][3], 5.0f);
    auto* plugin = static_cast<krLightPlugin*>(object->GetPlugin());
    EXPECT_EQ(plugin->GetLamp(0).position.z, 5.0f) << "placed by the object's matrix";
    // Disabling the plugin turns its first light off, so the reset can be seen turning it on
    // again.
    plugin->Disable(nullptr);
    ASSERT_NE(plugin->GetLight(0), nullptr);
    EXPECT_FALSE(plugin->GetLight(0)->enabled);

    // Keeps the first effect's id to check that the reset removed it.
    const int32_t firstId = object->attachedEntity.GetId();
    uint8_t reset = 0;
    // A one-byte reset payload of 0.
    object->HandleMessage(krGameReset::ClassId, &reset, 1, 0, 0);
    EXPECT_TRUE(plugin->GetLight(0)->enabled) << "a reset enables the plug-in";
    EXPECT_EQ(rig.scene.GetEntity(firstId), nullptr);
    auto* again = dynamic_cast<krEffectSystem*>(object->GetAttachedEntity());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetOwnerScene(), &rig.scene);
    EXPECT_EQ(again->transform.m[2][3], 5.0f);

    // The condition no longer holds: no effect after the next reset.
    host_.RunUtf8(0, "lampOn = false");
    object->HandleMessage(krGameReset::ClassId, &reset, 1, 0, 0);
    EXPECT_EQ(object->GetAttachedEntity(), nullptr);
    // A scene that let the effect go leaves nothing dangling.
    host_.RunUtf8(0, "lampOn = true");
    object->HandleMessage(krGameReset::ClassId, &reset, 1, 0, 0);
    // The scene deletes the effect itself, and the next reset must still make a new one.
    rig.scene.DeleteEntityById(object->attachedEntity.GetId(), true);
    object->HandleMessage(krGameReset::ClassId, &reset, 1, 0, 0);
    EXPECT_NE(object->GetAttachedEntity(), nullptr);
}

TEST(krWorldObjectParameters, AnEffectNoSceneTookIsTheObjectsToDelete)
{
    WorldObjectRig rig;
    // Made but never placed: the object deletes it (the leak checker watches).
    auto* object = new krWorldObject();
    object->ReadParameters(ObjectParameters({{u"Entity", u"krEffectSystem"}, {u"FileName", u"FX\\A.xml"}}));
    EXPECT_NE(object->GetAttachedEntity(), nullptr);
    // Deleting the object must also delete the effect it made.
    delete object;
}

} // namespace
