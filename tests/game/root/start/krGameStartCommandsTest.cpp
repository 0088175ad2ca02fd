/*
 * Runs the Lua commands that RegisterGameStartCommands installs, through a Lua host bound to a
 * game house, and checks what they leave in the game root, the variables, the file system mounts
 * and the console. Most tests build a CommandRig, whose root comes from RootRig. Run executes one
 * line of Lua, and SetId stores a Steam id value in a Lua global for the commands that demand one.
 * Some tests bind a second house to the same host to see how the commands behave with no root, or
 * after their house is gone.
 */
#include "game/root/start/krGameStartCommands.h"
#include "engine/core/io/krPackedFileSystem.h"
#include "engine/devices/audio/krVolumeGroup.h"
#include "engine/menu/krMenu.h"
#include "engine/net/krSteamIdValue.h"
#include "game/base/krScriptGame.h"
#include "game/base/wire/krCarSetupFields.h"
#include "game/fx/krFastLighting.h"
#include "game/missions/actions/krCreateCamera.h"
#include "game/missions/krTriggerCommon.h"
#include "game/root/context/krGameLayerAccess.h"
#include "tests/game/root/context/krGameRootTestRig.h"
#include "tests/support/krFileTestMount.h"
#include "tests/support/krSourceRoot.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/krx/KrxWriter.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

namespace
{

class CommandRig : public RootRig
{
public:
    CommandRig() { RegisterGameStartCommands(host, house); }
    // LevelLoadPending is set by loadscript and is not a rig member, so zeroing it here keeps one
    // test's pending load from showing in the next.
    ~CommandRig() { LevelLoadPending = 0; }

    void SetId(const char* name, uint64_t id)
    {
        // Commands such as StartSPGame reject plain numbers as ids, so the id is pushed as a Steam
        // id value.
        PushSteamId(host.GetState(), id);
        lua_setglobal(host.GetState(), name);
    }
    void Run(const std::string& line) { host.RunUtf8(0, line.c_str()); }
};

TEST(GameStartCommands, LoadScriptSchedulesTheMissionPath)
{
    // A bare name gains the Scripts folder and the .krScript extension, a name that already ends
    // in the extension keeps its own even in upper case, and absolute paths pass unchanged. Each
    // doubled pair of backslashes in the C++ literal is one escaped backslash in the Lua source,
    // so Lua sees single backslashes.
    const std::pair<const char*, const char16_t*> cases[] = {
        {"race1", u"Scripts\\race1.krScript"},
        {"race1.KRSCRIPT", u"Scripts\\race1.KRSCRIPT"},
        {"C:\\\\missions\\\\x.krScript", u"C:\\missions\\x.krScript"},
        {"/missions/x.krScript", u"/missions/x.krScript"},
    };
    // Both command names are expected to act the same, each on a fresh rig.
    for (const auto& [name, path] : cases)
        for (const char* command : {"loadscript", "loadmap"})
        {
            CommandRig rig;
            rig.Run(std::string(command) + "('" + name + "')");
            EXPECT_EQ(rig.root->pendingMission.View(), path) << command << " " << name;
            EXPECT_EQ(LevelLoadPending, 1);
            EXPECT_TRUE(rig.root->pendingRestart);
        }
}

TEST(GameStartCommands, CommandsWithoutARootOrLayerOnlyGiveALine)
{
    CommandRig rig;
    // With no layer started, one of these commands reports no mission and two report no game
    // layer.
    rig.Run("reloadscript() printwiilight() viscams()");
    EXPECT_EQ(rig.console.Count(u"no mission is loaded"), 1);
    EXPECT_EQ(rig.console.Count(u"no game layer is running"), 2);
    // A house without a root, in the rig's place.
    krGameHouse empty;
    // Binding the empty house on the rig's host takes over the commands, so both loadscript and
    // StartSPGame find no game and no load is scheduled.
    empty.BindScripts(rig.host);
    rig.SetId("me", 1);
    rig.Run("loadscript('x') StartSPGame{ID = me}");
    EXPECT_EQ(rig.console.Count(u"no game has been created"), 2);
    EXPECT_EQ(LevelLoadPending, 0);
}

TEST(GameStartCommands, AHostThatOutlivesItsHouseIsLeftWithNoHouseAndNoGame)
{
    CommandRig rig;
    {
        krGameHouse shortLived;
        shortLived.BindScripts(rig.host);
        // Binding twice is accepted, and the house is still the one found for the host.
        shortLived.BindScripts(rig.host);
        ASSERT_EQ(krGameHouse::Of(rig.host.GetState()), &shortLived);
        ASSERT_EQ(&ScriptGame(rig.host.GetState()), &shortLived.Game());
    }
    // Once the house is gone, the host no longer finds it and ScriptGame falls back to
    // NoRunningGame.
    EXPECT_EQ(krGameHouse::Of(rig.host.GetState()), nullptr);
    EXPECT_EQ(&ScriptGame(rig.host.GetState()), &NoRunningGame());
    // Its commands find no game rather than the one that went.
    rig.Run("loadscript('x')");
    EXPECT_EQ(rig.console.Count(u"no game has been created"), 1);
}

TEST(GameStartCommands, StartSPGameFillsTheContextAndTheRecords)
{
    CommandRig rig;
    rig.SetId("me", 0x1122334455667788ull);
    // PhysicsSpeed 1.234 ends as PhysicsStep '1.23', with two decimals; the 70-character tuning is
    // cut to 63; and Track 'Nowhere' starts the mission Nowhere.krScript, which fails to load in
    // the rig.
    rig.Run("StartSPGame{GameType = 4, Track = 'Nowhere', LapCount = 3, PhysicsSpeed = 1.234, BoostHealing = "
            "true,"
            " DamageMultiplier = 0.5, ID = me, Name = 'Ann', Car = 'Van', Tuning = '" +
            std::string(70, 'T') +
            "', Skin = 2, Character = 'Bob', AICount = 2, AI = { HPMult = 3,"
            " {Name = 'A1', Car = 'Bus', Skin = 1, Tuning = 'T1', Character = 'C1', Difficulty = 0.25},"
            " {Name = 'A2', Difficulty = 0.75} } }");
    EXPECT_EQ(rig.root->gameOptions.gameType, 4);
    EXPECT_TRUE(rig.root->gameOptions.boostHealing);
    EXPECT_EQ(rig.root->gameOptions.damageMultiplier, 0.5f);
    EXPECT_EQ(rig.root->lapCount, 3);
    EXPECT_EQ(krVariables.GetByName(krString(u"PhysicsStep")).GetValue().View(), u"1.23");

    // The setups are the local player followed by AICount AI entries, 1 + 2 = 3, with slot indices
    // 0, 1 and 2 in that order.
    const std::vector<krPlayerSetup>& setups = rig.root->playerSetups;
    ASSERT_EQ(setups.size(), 3u);
    EXPECT_EQ(setups[0].playerId, 0x1122334455667788ull);
    EXPECT_EQ(setups[0].name.View(), u"Ann");
    EXPECT_EQ(setups[0].car.View(), u"Van");
    EXPECT_EQ(setups[0].character.View(), u"Bob");
    EXPECT_EQ(GetCarSetupSkin(setups[0].carSetup), 2);
    EXPECT_EQ(GetCarSetupTuning(setups[0].carSetup).View(), std::u16string(63, u'T'));
    for (int32_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(setups[size_t(i)].slotIndex, i);
        EXPECT_EQ(setups[size_t(i)].ai, i > 0);
        EXPECT_FALSE(IsCarSetupManualGear(setups[size_t(i)].carSetup));
    }
    EXPECT_EQ(setups[1].name.View(), u"A1");
    EXPECT_EQ(GetCarSetupTuning(setups[1].carSetup).View(), u"T1");
    // HPMult sits beside the AI entries and is expected on A2, which names none of its own; an
    // entry with no Car leaves the car empty.
    EXPECT_EQ(setups[1].factors[krPlayerSetup::kDifficulty], 0.25f);
    EXPECT_EQ(setups[2].factors[krPlayerSetup::kDifficulty], 0.75f);
    EXPECT_EQ(setups[2].factors[krPlayerSetup::kHitPointMultiplier], 3.0f);
    EXPECT_EQ(setups[2].car.View(), u"");
    EXPECT_EQ(rig.console.Count(u"Failed loading Scripts\\Nowhere.krScript"), 1)
        << "the track's mission is started";
}

TEST(GameStartCommands, ForcedGameTypeAndMissingAIEntries)
{
    CommandRig rig;
    // ForcedGameType 3 wins over the GameType 6 given to the command.
    krVariables.Set(krString(u"ForcedGameType"), krString(u"3"));
    rig.SetId("me", 1);
    // AICount 5 with one AI entry gives 1 + 1 = 2 setups and a warning line, not five AIs.
    rig.Run("StartSPGame{GameType = 6, ID = me, AICount = 5, AI = { {Name = 'only'} } }");
    EXPECT_EQ(rig.root->gameOptions.gameType, 3);
    EXPECT_EQ(rig.root->playerSetups.size(), 2u);
    EXPECT_EQ(rig.console.Count(u"\"AICount\" is 5 but \"AI\" holds 1 entries"), 1);
}

TEST(GameStartCommands, PhysicsStepIgnoresACommaLocale)
{
#ifdef RUVEX_TEST_LOCALES
    // When RUVEX_TEST_LOCALES is defined, the test locale is looked up in the build tree.
    setenv("LOCPATH", krBuildPath("tests/locales").c_str(), 1);
#endif
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    CommandRig rig;
    rig.SetId("me", 1);
    // The Lua number is made while the earlier locale is still active, so only the command's own
    // number formatting meets the comma locale.
    rig.Run("speed = 1.234");
    if (!std::setlocale(LC_NUMERIC, "xx_XX.UTF-8"))
        GTEST_SKIP() << "the decimal-comma test locale is missing";
    // Confirms that the switch took effect: the decimal point really is a comma.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    rig.Run("StartSPGame{ID = me, PhysicsSpeed = speed}");
    std::setlocale(LC_NUMERIC, saved.c_str());
    unsetenv("LOCPATH");
    EXPECT_EQ(krVariables.GetByName(krString(u"PhysicsStep")).GetValue().View(), u"1.23");
}

TEST(GameStartCommands, IdentitiesMustBeSteamIds)
{
    CommandRig rig;
    // pcall turns the command's Lua error into a false result, and find with plain set to true
    // matches the quoted text literally.
    rig.Run("ok, message = pcall(StartSPGame, {ID = 5})");
    rig.Run("answer = not ok and message:find('\"ID\" must be a ruvex.SteamID', 1, true) ~= nil");
    EXPECT_TRUE(rig.Ask("(function() return answer end)"));
    rig.SetId("host", 7);
    rig.StartLayer(true);
    rig.Run("ok = pcall(StartMPGame, {Server = host, PlayerCount = 1, Players = { {ID = 'x'} } })");
    EXPECT_FALSE(rig.Ask("(function() return ok end)"));
    // A player ID given as a string and a Server given as a number both fail, and neither leaves
    // player setups or a host id behind.
    rig.Run("ok = pcall(StartMPGame, {Server = 7})");
    EXPECT_FALSE(rig.Ask("(function() return ok end)"));
    EXPECT_TRUE(rig.root->playerSetups.empty());
    EXPECT_EQ(rig.root->hostId, 0u);
}

TEST(GameStartCommands, StartMPGameMakesASteamGame)
{
    CommandRig rig;
    rig.Steam(0, 9);
    rig.StartLayer(true);
    rig.SetId("host", 7);
    rig.SetId("me", 9);
    // With server 7 and local player 9, the root keeps both ids, the setups follow the order of
    // Players with slot 1 for the second, and MPClient is true.
    rig.Run("StartMPGame{Server = host, GameType = 1, PlayerCount = 2,"
            " Players = { {ID = host, Name = 'H'}, {ID = me, Name = 'Me', Skin = 4} } }");
    EXPECT_EQ(rig.root->hostId, 7u);
    EXPECT_EQ(rig.root->localPlayerId, 9u);
    EXPECT_TRUE(rig.Ask("MPClient"));
    ASSERT_EQ(rig.root->playerSetups.size(), 2u);
    EXPECT_EQ(rig.root->playerSetups[0].playerId, 7u);
    EXPECT_EQ(rig.root->playerSetups[1].slotIndex, 1);
    EXPECT_EQ(GetCarSetupSkin(rig.root->playerSetups[1].carSetup), 4);
}

TEST(GameStartCommands, ClientScriptDepthAndVolumeGroups)
{
    CommandRig rig;
    // Two pushes and one pop leave a depth of 1, and vismap accepts 2. The sound and spare volume
    // groups are then expected under the FX group, whose own volume is 0.
    rig.Run(
        "PushClientScript() PushClientScript() PopClientScript() vismap(2) preloadfiles() printaudiostats()");
    EXPECT_EQ(rig.root->clientScriptDepth, 1);
    EXPECT_EQ(rig.house.Game().GetClientScriptDepth(), 1) << "the running game answers with the root's depth";
    EXPECT_EQ(SoundVolumeGroup().GetParent(), &FXVolumeGroup());
    EXPECT_EQ(SpareVolumeGroup().GetParent(), &FXVolumeGroup());
    EXPECT_EQ(FXVolumeGroup().GetOwnVolume(), 0.0f);
    // A string argument to vismap raises an error.
    rig.Run("ok = pcall(vismap, 'x')");
    EXPECT_FALSE(rig.Ask("(function() return ok end)"));
}

TEST(GameStartCommands, RegistrationWiresTheGarageAndMenuFunctions)
{
    SessionCallRecorder recorder;
    krLuaHost host{size_t(1) << 20};
    krGameHouse house;
    RegisterGameStartCommands(host, house);
    // No video device exists here, so registration is expected to record no session calls.
    EXPECT_TRUE(recorder.calls.empty()) << "no mesh kinds without a video device";
    host.RunUtf8(1, "return type(Garage) == 'function' and getmetatable(Garage('None')) == 'ruvex.Garage'");
    EXPECT_TRUE(lua_toboolean(host.GetState(), -1));
    host.RunUtf8(1,
                 "return type(menurefresh) == 'function' and type(isxboxcontroller_connected) == 'function' "
                 "and wii_input.connected() == true");
    EXPECT_TRUE(lua_toboolean(host.GetState(), -1)) << "the menu script functions";
}

TEST(GameStartCommands, ArchivesAreClosedOnlyByTheNameThatOpenedThem)
{
    MountedTestFolder folder;
    std::string error;
    for (const char* name : {"KRD/One.KRX", "KRD/Two.KRX"})
    {
        // Two archives holding one file each are written into the mounted folder; 'Missing' has no
        // archive.
        const auto archive = krx::Pack({{"Inside.txt", {'x'}}}, error);
        ASSERT_TRUE(archive) << error;
        folder.Write(name, std::string(archive->begin(), archive->end()));
    }
    CommandRig rig;
    const size_t mounts = krFileSystem::GetMounts().size();
    // Opening 'Missing' adds no mount, so the two real names give two new mounts, the newest at
    // the front.
    rig.Run("openkrx('One') openkrx('Two') openkrx('Missing')");
    ASSERT_EQ(krFileSystem::GetMounts().size(), mounts + 2);
    krFileSystem* second = krFileSystem::GetMounts().front();
    krFileSystem* first = krFileSystem::GetMounts()[1];
    rig.Run("closekrx('Two')");
    ASSERT_EQ(krFileSystem::GetMounts().size(), mounts + 1);
    EXPECT_EQ(krFileSystem::GetMounts().front(), first);
    EXPECT_NE(krFileSystem::GetMounts().front(), second);
    // Closing a name never opened, or one already closed, leaves the mounts as they are and logs a
    // line each, 2 in all.
    rig.Run("closekrx('Missing') closekrx('Two')");
    EXPECT_EQ(krFileSystem::GetMounts().size(), mounts + 1) << "the front mount stays";
    EXPECT_EQ(rig.console.Count(u"was not opened by openkrx"), 2);
    rig.Run("closekrx('One')");
    EXPECT_EQ(krFileSystem::GetMounts().size(), mounts);
    {
        // A second rig opens One and is destroyed with it still open, and its mount goes with it.
        CommandRig other;
        other.Run("openkrx('One')");
        EXPECT_EQ(krFileSystem::GetMounts().size(), mounts + 1);
    }
    EXPECT_EQ(krFileSystem::GetMounts().size(), mounts) << "one left open goes with its house";
}

TEST(GameStartCommands, PrintWiiLightPrintsTheLightingSetUp)
{
    CommandRig rig;
    rig.StartLayer(true);
    rig.Run("printwiilight()");
    // With no lighting entity, the command prints only the line naming the map and the mission.
    EXPECT_EQ(rig.console.Lines(),
              std::vector<std::u16string>{u"Wii Lights: Maps\\World.KRW, Scripts\\Race.krScript"});

    auto lightingOwned = std::make_unique<krFastLighting>();
    auto* lighting = lightingOwned.get();
    // Three lights: a white one with no rotation, one of type 1, and a grey one given a quarter
    // turn about y by a quaternion whose two nonzero components are 0.70710677, the sine and
    // cosine of 45 degrees.
    lighting->ambientColor = {0.5f, 0.25f, 0.125f, 1.0f};
    const float half = 0.70710677f;
    const struct
    {
        int32_t type;
        krQuaternion rotation;
        krColor diffuse;
    } lights[] = {{0, {}, {1, 1, 1, 1}}, {1, {}, {}}, {0, {0, half, 0, half}, {0.5f, 0.5f, 0.5f, 1}}};
    for (const auto& [type, rotation, diffuse] : lights)
    {
        auto& light = *lighting->lights.emplace_back(std::make_unique<krFastLight>());
        light.SetType(type);
        light.rotation = rotation;
        light.diffuse = diffuse;
    }
    rig.root->gameLayer->Scene->AddEntity(std::move(lightingOwned));
    rig.Run("printwiilight()");
    const std::vector<std::u16string>& lines = rig.console.Lines();
    // 20 lines are expected: two lines, then the ambient lines from index 2, then 7 per printed
    // light. DIRX0 at 6 and DIRX2 at 13 show that the type-1 light prints nothing, while the third
    // light keeps index 2 in its names.
    ASSERT_EQ(lines.size(), 1u + 1u + 4u + 14u);
    EXPECT_EQ(lines[2], u"AMBIENTR 0.500000");
    EXPECT_EQ(lines[6], u"DIRX0 0.000000");
    EXPECT_EQ(lines[8], u"DIRZ0 1.000000");
    EXPECT_EQ(lines[13], u"DIRX2 -1.000000");
    EXPECT_EQ(lines[15].substr(0, 6), u"DIRZ2 ");
    // After the rotation DIRZ2 is only near zero, so its number is parsed and compared within a
    // tolerance rather than as text.
    EXPECT_NEAR(std::stof(std::string(lines[15].begin() + 6, lines[15].end())), 0.0f, 1e-6f);
    EXPECT_EQ(lines[16], u"COLORR2 0.500000");
}

TEST(GameStartCommands, VisCamsBakesEveryCameraAndSavesBothDumps)
{
    CommandRig rig;
    MemoryFileSystem files;
    rig.StartLayer(true);
    krNetScene& scene = *rig.root->gameLayer->Scene;
    rig.root->gameLayer->LoadedMissions = {krString(u"Scripts\\A.krScript"),
                                           krString(u"Scripts\\B.krScript")};
    auto cameraOwned = std::make_unique<krCreateCamera>();
    auto* camera = cameraOwned.get();
    // The camera node is loaded under id 0x10000 and given the root's mission context before
    // viscams runs.
    ASSERT_TRUE(scene.LoadEntityWithId(std::move(cameraOwned), 0x10000));
    camera->context = &rig.root->MissionContext();
    rig.Run("viscams()");
    // A still track: keys at its start and its end, both seen into the one
    // view entry of an empty level.
    EXPECT_EQ(rig.console.Count(u"Node has 0 visible objects for RefID 0"), 2);
    ASSERT_EQ(camera->samples.entries.size(), 1u);
    // The header names the layout the nodes write, whatever the command's own version was.
    for (const bool swapped : {false, true})
    {
        // Builds the expected dump in each byte order: two poses of nine floats, three floats,
        // seven zero ints, the samples in the unswapped dump only, and the base part.
        mission::DumpBuilder dump(swapped);
        dump.Header(86, 1).NewObject(0, krCreateCamera::ClassId).NullReference(1).Int32(13);
        for (int32_t pose = 0; pose < 2; ++pose)
            dump.Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(0).Float(1).Float(
                krCameraTrack::kDefaultFov);
        dump.Float(5).Float(5).Float(5);
        for (int32_t flag = 0; flag < 6; ++flag)
            dump.Int32(0);
        dump.Int32(0);
        // The samples: one entry of key 0 seeing nothing, no traffic nodes.
        if (!swapped) dump.Int32(1).Int32(0).Int32(0).Int32(0).Int32(0);
        dump.BasePart(0);
        // Only B, the last loaded mission, is written, plainly under its own name and byte-swapped
        // with "WII" appended; A is untouched and no .tmp file remains.
        EXPECT_EQ(files.Get(swapped ? u"Scripts\\B.krScriptWII" : u"Scripts\\B.krScript"),
                  mission::AsText(dump.Bytes()));
    }
    EXPECT_FALSE(files.Has(u"Scripts\\B.krScript.tmp"));
    EXPECT_FALSE(files.Has(u"Scripts\\A.krScript"));
}

TEST(GameStartCommands, CreateSPGameMakesTheRootOnceAndStartsTheMission)
{
    CommandRig rig;
    // A house of no game yet, in the rig's place.
    krGameHouse house;
    // The bare house bound in the rig's place starts with no root, so createspgame must make one.
    house.BindScripts(rig.host);
    krVariables.Set(krString(u"ManualGear"), krString(u"1"));
    rig.Run("createspgame('Test')");
    ASSERT_NE(house.Root(), nullptr);
    krGameRoot* made = house.Root();
    // A second call keeps the same root but starts the mission again, which gives the two
    // failed-load lines checked below.
    rig.Run("createspgame('Test')");
    EXPECT_EQ(house.Root(), made);
    // 66 setups: the local player at 0 and AI entries after it, with aiNumber following the index
    // as entry 32 shows; ManualGear 1 reaches only the local player.
    ASSERT_EQ(made->playerSetups.size(), 66u);
    EXPECT_FALSE(made->playerSetups[0].ai);
    EXPECT_EQ(made->playerSetups[0].name.View(), u"Racer") << "the records' default name is replaced";
    EXPECT_EQ(made->playerSetups[1].name.View(), u"AI");
    EXPECT_EQ(made->gameOptions.damageMultiplier, 1.0f) << "cars take damage";
    EXPECT_TRUE(IsCarSetupManualGear(made->playerSetups[0].carSetup));
    EXPECT_EQ(made->playerSetups[32].aiNumber, 32);
    EXPECT_TRUE(made->playerSetups[32].ai);
    EXPECT_FALSE(IsCarSetupManualGear(made->playerSetups[32].carSetup));
    EXPECT_EQ(rig.console.Count(u"Failed loading Scripts\\Test.krScript"), 2);
    EXPECT_TRUE(rig.Ask("SPGame"));
    house.DeleteRoot();
    EXPECT_EQ(house.Root(), nullptr);
    // After DeleteRoot, a table given in place of a name raises an error and no root is made.
    rig.Run("ok = pcall(createspgame, {})");
    EXPECT_EQ(house.Root(), nullptr);
}

TEST(GameStartCommands, CreateSPGamePreReadsTheWrittenMissionsStartNode)
{
    // The files outlive the game root, whose replay recorder writes into them.
    MemoryFileSystem files;
    CommandRig rig;
    mission::LevelStart start;
    start.map = krString(u"Maps\\Test.KRW");
    // The mission file holds a level start that names Maps\Test.KRW, and createspgame is expected
    // to read that map into levelSettings with no load failure and no unknown class.
    files.Put(u"Scripts\\Test.krScript", mission::AsText(mission::LevelMission(start)));
    rig.Run("createspgame('Test')");
    ASSERT_NE(rig.house.Root(), nullptr);
    EXPECT_EQ(rig.house.Root()->levelSettings.mapFile.View(), u"Maps\\Test.KRW");
    EXPECT_EQ(rig.console.Count(u"Failed loading"), 0);
    EXPECT_EQ(rig.console.Count(u"Unknown ClassID"), 0);
}

} // namespace
