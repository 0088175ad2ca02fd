/*
 * Loads the race level through a context rig that holds settings XML in a memory file system, then
 * checks what each element changed in the world render, the world, the game settings and the
 * global shader defines. The world, mission and game-type files are read in that order. Later
 * values of a single setting such as TireSmoke overwrite earlier ones, ShaderReplace keeps the
 * first, and lists and spawned effects add up. A fault in one file is reported without stopping
 * the next. Separate tests cover the settings reader on a missing file and how SetWorldTexture
 * hands a texture to a shader parameter.
 */
#include "game/root/settings/krGameSettings.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/video/shaders/krShaderDefines.h"
#include "game/fx/environment/krLensDrops.h"
#include "game/fx/environment/krRain.h"
#include "game/root/layer/krWorldTexture.h"
#include "game/root/settings/krGameSettingsFile.h"
#include "game/world/objects/krWorldRender.h"
#include "tests/engine/video/shaders/krTestTexture.h"
#include "tests/game/root/context/krGameContextTestRig.h"
#include "tests/support/krVideoTestRig.h"

#include <gtest/gtest.h>

#include <clocale>

namespace
{

// The three files a race level reads, in the order the first test expects their "Loading" lines.
const std::u16string kWorldFile = u"GameSettings\\Maps\\World.xml";
const std::u16string kMissionFile = u"GameSettings\\Scripts\\Race01.xml";
const std::u16string kRaceFile = u"GameSettings\\GameTypes\\Race.xml";

// Each test gets a fresh rig, but GlobalShaderDefines is not part of the rig, so it is cleared
// first because the tests count its entries.
class GameSettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        GlobalShaderDefines().clear();
        rig.AddMission(kRaceMission);
        // Race is set before loading so the game-type step reads Race.xml unless ForcedGameType
        // says otherwise.
        rig.context.gameOptions.gameType = krGameTypeRace;
    }
    void Load() { rig.context.LoadLevel(krString(kRaceMission), true, true, true); }
    krWorldScene& World() { return *rig.Layer()->World; }
    krWorldRender& Render() { return *World().worldRender; }

    ContextRig rig;
};

TEST_F(GameSettingsTest, TheWorldTheMissionAndTheGameTypeAreReadInThatOrder)
{
    // TireSmoke appears in all three files, so the expected 3 shows the game-type file is read
    // last and wins; PathRandomizer, set only in the world file, stays 5.
    rig.files.Put(kWorldFile, "<Settings><TireSmoke DefaultIndex='1'/><PlayerVar Name='Glow' Value='1'/>"
                              "<PathRandomizer Value='5'/></Settings>");
    rig.files.Put(kMissionFile, "<Settings><TireSmoke DefaultIndex='2'/><PlayerVar Name='Glow' Value='2'/>"
                                "</Settings>");
    // The root element's name is not checked: <S> works as well as <Settings>.
    rig.files.Put(kRaceFile, "<S><TireSmoke DefaultIndex='3'/></S>");
    Load();
    const auto& lines = rig.console.Lines();
    std::vector<std::u16string> loading;
    for (const std::u16string& line : lines)
        if (line.starts_with(u"Loading ")) loading.push_back(line);
    EXPECT_EQ(loading, (std::vector<std::u16string>{u"Loading " + kWorldFile, u"Loading " + kMissionFile,
                                                    u"Loading " + kRaceFile}));
    EXPECT_EQ(Render().surfaceDefaults.tireSmokeIndex, 3);
    EXPECT_EQ(rig.context.gameSettings.pathRandomizer, 5);
    // PlayerVar entries add up across files rather than replace each other: 'Glow' in both the
    // world and the mission gives two entries, the first hashed from the upper-cased name.
    ASSERT_EQ(rig.context.gameSettings.playerVars.size(), 2u);
    EXPECT_EQ(rig.context.gameSettings.playerVars[0].nameHash, int32_t(HashStringA("GLOW")));
    EXPECT_EQ(rig.context.gameSettings.playerVars[1].value.View(), u"2");
}

TEST_F(GameSettingsTest, EveryElementTakesEffect)
{
    // One of each element; the Unknown element at the end must not fail the load.
    rig.files.Put(kWorldFile, R"(<?xml version="1.0"?>
<Settings>
  <Group><lua function="luaRan = true"/></Group>
  <ShaderDefine Name="FOG" Value="1"/>
  <ShaderDefine Name="Blur" Value="2"/>
  <ShaderUndefine Name="blur"/>
  <WorldObjectPluginCondition Name="Snow" Chance="0.25"/>
  <ShaderReplace Name="Road" Replace="RoadWet"/>
  <TireSmoke DefaultIndex=" 7x"/>
  <SurfFriction Default0="0.5" Default1="2e1"/>
  <CarLights Default="2"/>
  <Rain/><LensDrops/>
  <PlayerVar Name="Dirt" Value="0.3"/>
  <PathRandomizer Value="-4"/>
  <Unknown Name="x"/>
</Settings>)");
    krLuaHost host(size_t(4) << 20);
    // The Group's lua element runs on the global scriptHost, so this test's host is swapped in for
    // the load and the previous one restored right after.
    krLuaHost* previous = std::exchange(scriptHost, &host);
    Load();
    scriptHost = previous;
    lua_getglobal(host.GetState(), "luaRan");
    EXPECT_TRUE(lua_toboolean(host.GetState(), -1));
    // FOG stays and Blur is removed by ShaderUndefine of 'blur', so undefining matches the name
    // regardless of case.
    ASSERT_EQ(GlobalShaderDefines().size(), 1u);
    EXPECT_EQ(GlobalShaderDefines()[0].Name.View(), u"FOG");
    // Condition and replacement names are kept as hashes of the lower-cased name.
    EXPECT_EQ(Render().enabledPluginConditions, std::set<uint32_t>{HashStringA("snow")});
    EXPECT_FLOAT_EQ(Render().pluginChance, 0.25f);
    EXPECT_EQ(World().shaderReplacements.at(int32_t(HashStringA("road"))).View(), u"RoadWet");
    // ' 7x' reads as 7 despite the leading space and trailing letter, '2e1' as 20, CarLights '2'
    // as true, and the negative path randomizer is kept.
    EXPECT_EQ(Render().surfaceDefaults.tireSmokeIndex, 7);
    EXPECT_FLOAT_EQ(Render().surfaceDefaults.friction0, 0.5f);
    EXPECT_FLOAT_EQ(Render().surfaceDefaults.friction1, 20.0f);
    EXPECT_TRUE(rig.context.gameSettings.defaultCarLights);
    EXPECT_EQ(rig.CountOf(krRain::ClassId), 1u);
    EXPECT_EQ(rig.CountOf(krLensDrops::ClassId), 1u);
    EXPECT_EQ(rig.context.gameSettings.pathRandomizer, -4);
}

TEST_F(GameSettingsTest, ListsAccumulateAndTheFirstReplacementOfANameStays)
{
    // 'rain' and 'RAIN' each spawn a krRain, while 'Road' and 'ROAD' are one name for which the
    // world's 'First' is kept.
    rig.files.Put(kWorldFile,
                  "<S><rain/><ShaderReplace Name='Road' Replace='First'/>"
                  "<ShaderDefine Name='fog' Value='1'/><ShaderDefine Name='Other' Value='x'/></S>");
    rig.files.Put(kMissionFile, "<S><RAIN/><ShaderReplace Name='ROAD' Replace='Second'/>"
                                "<ShaderDefine Name='FOG' Value='2'/></S>");
    Load();
    EXPECT_EQ(rig.CountOf(krRain::ClassId), 2u);
    EXPECT_EQ(World().shaderReplacements.at(int32_t(HashStringA("road"))).View(), u"First");
    // The three defines fog/1, Other/x and FOG/2 leave two entries: the second define of fog, in
    // another case, replaces the first and ends up last with its own spelling and value.
    ASSERT_EQ(GlobalShaderDefines().size(), 2u);
    EXPECT_EQ(GlobalShaderDefines()[1].Name.View(), u"FOG");
    EXPECT_EQ(GlobalShaderDefines()[1].Value.View(), u"2");
}

TEST_F(GameSettingsTest, AForcedGameTypeChoosesTheFileAndStays)
{
    rig.files.Put(u"GameSettings\\GameTypes\\Battle.xml", "<S><CarLights Default='1'/></S>");
    // The forced type overrides the race set in SetUp: Battle.xml is read, its CarLights take
    // effect and gameOptions ends as Battle.
    rig.Set(u"ForcedGameType", u"4");
    Load();
    EXPECT_TRUE(rig.context.gameSettings.defaultCarLights);
    EXPECT_EQ(rig.context.gameOptions.gameType, krGameTypeBattle);
    EXPECT_EQ(std::u16string(GameTypeName(9)), u"None");
    EXPECT_EQ(std::u16string(GameTypeName(8)), u"Offroad");
}

TEST_F(GameSettingsTest, ALoadThatKeepsTheLayerReadsNothingAndANewWorldStartsClean)
{
    rig.files.Put(kWorldFile,
                  "<S><TireSmoke DefaultIndex='4'/><WorldObjectPluginCondition Name='Snow'/></S>");
    Load();
    // Loading the same level again must add no second "Loading" line and must keep the tire smoke
    // of 4, and the console keeps at least its earlier lines.
    const size_t lines = rig.console.Lines().size();
    Load();
    EXPECT_EQ(rig.console.Count(u"Loading "), 1);
    EXPECT_EQ(Render().surfaceDefaults.tireSmokeIndex, 4);
    EXPECT_GT(rig.console.Lines().size(), lines - 1);

    // A level on another map, City.KRW, for which no settings file was put, ends with tire smoke 0
    // and no plugin conditions: nothing read for the first world carries over.
    mission::LevelStart city;
    city.map = krString(u"Maps\\City.KRW");
    rig.AddMission(u"Scripts\\City.krScript", city);
    rig.context.LoadLevel(krString(u"Scripts\\City.krScript"), true, true, true);
    EXPECT_EQ(Render().surfaceDefaults.tireSmokeIndex, 0);
    EXPECT_TRUE(Render().enabledPluginConditions.empty());
}

TEST_F(GameSettingsTest, ReadingTheSettingsAgainStartsFromEmptyConditionsAndDefaultSurfaces)
{
    rig.files.Put(kWorldFile, "<S><WorldObjectPluginCondition Name='Snow' Chance='0.5'/>"
                              "<SurfFriction Default0='0.5' Default1='nan'/></S>");
    Load();
    EXPECT_EQ(Render().enabledPluginConditions.size(), 1u);
    EXPECT_FLOAT_EQ(Render().surfaceDefaults.friction0, 0.5f);
    EXPECT_FLOAT_EQ(Render().surfaceDefaults.friction1, 1.0f) << "not a finite number: the default stays";
    // Reading the settings again from an empty file resets the conditions, the plugin chance and
    // friction0 to their defaults instead of keeping the previous read's values.
    rig.files.Put(kWorldFile, "<S/>");
    rig.context.ReadGameSettings();
    EXPECT_TRUE(Render().enabledPluginConditions.empty());
    EXPECT_FLOAT_EQ(Render().pluginChance, 1.0f);
    EXPECT_FLOAT_EQ(Render().surfaceDefaults.friction0, 1.0f);
}

TEST_F(GameSettingsTest, NumbersReadTheSameUnderADecimalCommaLocale)
{
    // The string setlocale returns may be overwritten by the next call, so it is copied before
    // switching, with "C" used when the answer is null.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // '1,5' must not be read as 1.5 under a decimal-comma locale, so friction1 keeps its default
    // of 1.0 while '0.75' still reads.
    rig.files.Put(kWorldFile, "<S><SurfFriction Default0='0.75' Default1='1,5'/></S>");
    Load();
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_FLOAT_EQ(Render().surfaceDefaults.friction0, 0.75f);
    EXPECT_FLOAT_EQ(Render().surfaceDefaults.friction1, 1.0f);
}

// Each bad world file gets its line, keeps what came before the fault, and the
// mission's file is still read.
TEST_F(GameSettingsTest, HostileFilesAreReportedAndTheNextFileIsRead)
{
    // 512 generated values, each masked to one byte, used as a file that is not XML.
    std::string junk;
    for (int i = 0; i < 512; ++i)
        junk += char((i * 37 + 11) & 0xFF);
    // Nested entities: a is 10 characters, b ten a's (100) and c eight b's (800); the expected
    // outcome is a reading error and no player variable.
    const std::string bomb =
        "<?xml version='1.0'?><!DOCTYPE s [<!ENTITY a 'aaaaaaaaaa'>"
        "<!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'><!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;'>]>"
        "<s><PlayerVar Name='x' Value='&c;'/></s>";
    struct Case
    {
        const char* what;
        std::string text;
        int32_t tireSmoke;
    };
    // tireSmoke is what must survive each case: 6 from the element before the mismatched <Rain>,
    // and 0 where nothing was read.
    const Case cases[] = {
        {"malformed after good elements", "<S><TireSmoke DefaultIndex='6'/><Rain></S>", 6},
        {"empty", "", 0},
        {"binary junk", junk, 0},
        {"one megabyte attribute", "<S><PlayerVar Name='x' Value='" + std::string(1 << 20, 'v') + "'/></S>",
         0},
        {"entity expansion", bomb, 0},
    };
    for (const Case& c : cases)
    {
        // A new rig per case, so no earlier case's settings or console lines are counted.
        ContextRig hostile;
        hostile.AddMission(kRaceMission);
        hostile.files.Put(kWorldFile, c.text);
        // The mission file's LensDrops must still appear, which shows that a failed world file
        // does not stop the next file from being read.
        hostile.files.Put(kMissionFile, "<S><LensDrops/></S>");
        hostile.context.LoadLevel(krString(kRaceMission), true, true, true);
        EXPECT_EQ(hostile.console.Count(u"Reading error in " + kWorldFile), 1) << c.what;
        EXPECT_EQ(hostile.Layer()->World->worldRender->surfaceDefaults.tireSmokeIndex, c.tireSmoke) << c.what;
        EXPECT_TRUE(hostile.context.gameSettings.playerVars.empty()) << c.what;
        EXPECT_EQ(hostile.CountOf(krLensDrops::ClassId), 1u) << c.what;
    }
}

TEST_F(GameSettingsTest, ATextureIsReadOnlyThroughTheMounts)
{
    rig.engine.Init(MakeTestVideo(), nullptr, nullptr);
    // An absolute path and one that climbs out with '..'; each is expected to be refused with its
    // own console line.
    rig.files.Put(kWorldFile, "<S><Texture FileName='/etc/passwd' Value='Sky'/>"
                              "<Texture FileName='..\\..\\secret.dds' Value='Sky'/></S>");
    Load();
    EXPECT_EQ(rig.console.Count(u"is not a data file name; not loaded"), 2);
}

TEST(GameSettingsFile, AMissingFileIsSkippedSilently)
{
    ConsoleCapture console;
    krGameSettings settings;
    // A missing file returns false yet prints nothing, unlike the "Reading error" line of a file
    // that is present but bad.
    EXPECT_FALSE(ReadGameSettingsFile(krString(u"GameSettings\\Nowhere.xml"), {&settings}));
    EXPECT_TRUE(console.Lines().empty());
}

} // namespace

namespace
{

TEST(WorldTexture, TheParameterTakesTheTextureUnlessItIsOfAnotherKind)
{
    // The block gives its textures back when it goes, so they outlive it.
    TestTexture sky;
    TestTexture fog;
    krShaderParams params;
    // Setting a texture parameter takes one reference on the texture.
    SetWorldTexture(params, krString(u"SkyTex"), sky.Handle());
    krShaderParamEntry* entry = nullptr;
    ASSERT_TRUE(params.FindById(krShaderParams::IdOf(krString(u"SkyTex")), &entry));
    EXPECT_EQ(TestTextureOf(entry->GetTexture()), &sky);
    EXPECT_EQ(sky.references, 1);

    // A float parameter named Fog refuses the texture, so the texture's reference count stays 0.
    params.AddParam(krString(u"Fog"), krShaderParamFloat, false, false);
    SetWorldTexture(params, krString(u"Fog"), fog.Handle());
    EXPECT_EQ(fog.references, 0);
}

} // namespace
