/*
 * Checks the mission start node: its save must match a byte block built field by field with
 * DumpBuilder, older data versions must load the fields each one holds, and a trigger message must
 * publish its map, load screen and texture settings into its own game's level settings and then
 * fire its links. MissionRig supplies the scene and game for each case. A node is added or loaded,
 * then driven with krSendMessage. DefaultStartPart and OlderStart lay down the node's own block,
 * and BasePart closes it.
 */
#include "game/missions/logic/krStartTrigger.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

namespace
{

using mission::DumpBuilder;

// The own block of a default start node at data version 86, field by field.
DumpBuilder& DefaultStartPart(DumpBuilder& dump)
{
    // The swapped test below follows the same field order: two bytes, the name and another Int32,
    // three strings ending with the map, then the fast-load byte. A non-default field therefore
    // lands at a fixed place in this sequence.
    dump.Int8(0).Int8(0).Int32(0).Int32(0).String(u"").String(u"").String(u"Maps\\World.KRW").Int8(0);
    dump.String(u"Menu\\Loading.krMenu").Int8(0).String(u"Textures").Int8(0).Int32(0);
    // The Int32 2 here is aiMode's default and the byte after it is playOnce's default of 1, the
    // same values the oldest rows of ReadsTheFieldsItsVersionHolds expect.
    dump.Int32(0).Int32(0).Int32(0).Int32(2).Int8(1);
    // Four forced-car slots, each a car name and an Int32 colour, matching forcedCars[0] to
    // forcedCars[3].
    for (int32_t i = 0; i < 4; ++i)
        dump.String(u"").Int32(0);
    return dump;
}

void ClearLevelSettings(krLevelSettings& settings)
{
    // Empties the three strings and sets the two numeric fields to 7, a value the default node
    // never publishes, so a later check for 0 proves the node wrote them.
    settings = {krString(), krString(), krString(), 7, 7};
}

TEST(krStartTrigger, TheMinimalMissionIs174BytesWrittenAndHandBuilt)
{
    // Runs once in native byte order and once swapped; both saves must match the hand-built dump
    // and keep the same length.
    for (const bool swap : {false, true})
    {
        MissionRig rig;
        krStartTrigger* start = rig.Add<krStartTrigger>();
        const std::vector<uint8_t> written = rig.Save({start->GetEntityId()}, swap);
        DumpBuilder dump(swap);
        // NewObject opens the single root, DefaultStartPart adds the own block, and BasePart(0)
        // closes it with no links.
        DefaultStartPart(dump.Header(86, 1).NewObject(0, krStartTrigger::ClassId)).BasePart(0);
        EXPECT_EQ(written, dump.Bytes()) << swap;
        EXPECT_EQ(written.size(), 174u);
    }
    MissionRig rig;
    // A plain save must load back as exactly one root that resolves to a krStartTrigger.
    const std::vector<int32_t> roots = rig.Load(rig.Save({rig.Add<krStartTrigger>()->GetEntityId()}));
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_NE(rig.Get<krStartTrigger>(roots[0]), nullptr);
}

TEST(krStartTrigger, PublishesItsSettingsAndFiresItsLinksInAGame)
{
    MissionRig rig;
    krStartTrigger* start = rig.Add<krStartTrigger>();
    TestRelay* next = rig.Add<TestRelay>();
    start->links = {next->GetEntityId()};
    krLevelSettings& settings = rig.game.levelSettings;
    ClearLevelSettings(settings);
    int32_t instigator = 0;
    // Firing copies the node's defaults into the game's settings and passes the instigator 0 on to
    // the linked relay.
    krSendMessage<krTriggerMessage>(*start, instigator);
    EXPECT_EQ(settings.mapFile.View(), u"Maps\\World.KRW");
    EXPECT_EQ(settings.loadScreen.View(), u"Menu\\Loading.krMenu");
    EXPECT_EQ(settings.textureDir.View(), u"Textures");
    EXPECT_EQ(settings.fastLoad, 0);
    EXPECT_EQ(settings.loadScreenInput, 0);
    EXPECT_EQ(next->heard, std::vector<int32_t>{0});

    // The start node of another game publishes into that game's settings only.
    MissionRig other;
    krStartTrigger* otherStart = other.Add<krStartTrigger>();
    // Only the second node's map differs, so each game's mapFile shows which node reached it.
    otherStart->map = krString(u"Maps\\Other.KRW");
    krSendMessage<krTriggerMessage>(*otherStart, instigator);
    EXPECT_EQ(other.game.levelSettings.mapFile.View(), u"Maps\\Other.KRW");
    EXPECT_EQ(settings.mapFile.View(), u"Maps\\World.KRW");

    // Without a game it publishes and fires nothing.
    start->context = nullptr;
    // The fields change while the node has no context, yet the checks below still see World and 0,
    // and the relay keeps its single firing.
    start->map = krString(u"Maps\\Other.KRW");
    start->fastLoad = 1;
    krSendMessage<krTriggerMessage>(*start, instigator);
    EXPECT_EQ(settings.mapFile.View(), u"Maps\\World.KRW");
    EXPECT_EQ(settings.fastLoad, 0);
    EXPECT_EQ(next->heard.size(), 1u);
}

TEST(krStartTrigger, OnlyAMenuFileIsALoadScreen)
{
    // Each pair is the node's load screen and the value published. The extension is matched in any
    // case, and anything else, an empty string included, falls back to the default menu file.
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"Menu\\Race.KRMENU", u"Menu\\Race.KRMENU"},
        {u"Menu\\Race.krMenu", u"Menu\\Race.krMenu"},
        {u"Menu\\Race.xml", u"Menu\\Loading.krMenu"},
        {u"", u"Menu\\Loading.krMenu"},
    };
    for (const auto& [screen, published] : cases)
    {
        MissionRig rig;
        krStartTrigger* start = rig.Add<krStartTrigger>();
        start->loadScreen = krString(screen);
        int32_t instigator = 0;
        krSendMessage<krTriggerMessage>(*start, instigator);
        EXPECT_EQ(rig.game.levelSettings.loadScreen.View(), std::u16string_view(published));
        EXPECT_EQ(start->loadScreen.View(), std::u16string_view(screen)) << "the node keeps its own value";
    }
}

// A start node's own block at an older version, with every field it holds set.
std::vector<uint8_t> OlderStart(int32_t version)
{
    DumpBuilder dump;
    dump.Header(version, 1).NewObject(0, krStartTrigger::ClassId);
    // Each field appears only from the version that added it, so the reader must skip exactly the
    // fields absent at the given version.
    if (version >= 20) dump.Int8(1);
    if (version >= 13) dump.Int8(1).Int32(7).Int32(8).String(u"Internal").String(u"Image");
    if (version >= 36) dump.String(u"Maps\\Old.KRW");
    if (version >= 68) dump.Int8(1);
    if (version >= 40) dump.String(u"Menu\\Old.krMenu");
    if (version >= 79) dump.Int8(1);
    if (version >= 64) dump.String(u"OldTextures");
    // After the byte comes one team: count 1, team 2, name 9, and one car, Van, which the test
    // reads back as teams[0].
    if (version >= 18) dump.Int8(1).Int32(1).Int32(2).Int32(9).Int32(1).String(u"Van");
    // Version 35 is written without the 25, 27, 31 and 33 fields, so its row below expects their
    // defaults. The reader must treat 35 as lacking them even though it is above each threshold.
    if (version >= 25 && version != 35) dump.Int32(100).Int32(200).Int32(300);
    if (version >= 27 && version != 35) dump.Int32(4);
    if (version >= 31 && version != 35) dump.Int8(0);
    // Four forced cars, all named Bus, with colours 0 to 3; the test checks slot 3.
    if (version >= 33 && version != 35)
        for (int32_t i = 0; i < 4; ++i)
            dump.String(u"Bus").Int32(i);
    // BasePart(0) ends the block with no links.
    return dump.BasePart(0).Bytes();
}

TEST(krStartTrigger, ReadsTheFieldsItsVersionHolds)
{
    struct Case
    {
        int32_t version;
        uint8_t pauseOnStart, allowStart;
        const char16_t* map;
        size_t teams;
        int32_t respect, aiMode;
        uint8_t playOnce;
        const char16_t* forcedCar;
        uint8_t loadScreenInput = 0;
    };
    // Rows sit at the edges of the thresholds: 12 comes before every optional field, 19 gains the
    // team list, 35 has the tail left out, 36 adds the map and the tail, and 78 and 79 straddle
    // the load-screen input byte.
    const Case cases[] = {
        {12, 0, 0, u"Maps\\World.KRW", 0, 0, 2, 1, u""},
        {19, 0, 1, u"Maps\\World.KRW", 1, 0, 2, 1, u""},
        {35, 1, 1, u"Maps\\World.KRW", 1, 0, 2, 1, u""},
        {36, 1, 1, u"Maps\\Old.KRW", 1, 100, 4, 0, u"Bus"},
        {78, 1, 1, u"Maps\\Old.KRW", 1, 100, 4, 0, u"Bus", 0},
        {79, 1, 1, u"Maps\\Old.KRW", 1, 100, 4, 0, u"Bus", 1},
    };
    for (const Case& c : cases)
    {
        MissionRig rig;
        ASSERT_EQ(rig.Load(OlderStart(c.version)).size(), 1u) << c.version;
        // The first object read gets id 0x10000, as the pre-read test also shows.
        const krStartTrigger* start = rig.Get<krStartTrigger>(0x10000);
        EXPECT_EQ(start->pauseOnStart, c.pauseOnStart) << c.version;
        EXPECT_EQ(start->allowStart, c.allowStart) << c.version;
        EXPECT_EQ(start->map.View(), std::u16string_view(c.map)) << c.version;
        ASSERT_EQ(start->teams.size(), c.teams) << c.version;
        EXPECT_EQ(start->respect, c.respect) << c.version;
        EXPECT_EQ(start->aiMode, c.aiMode) << c.version;
        EXPECT_EQ(start->playOnce, c.playOnce) << c.version;
        EXPECT_EQ(start->forcedCars[3].car.View(), std::u16string_view(c.forcedCar)) << c.version;
        if (c.teams)
        {
            EXPECT_EQ(start->teams[0].team, 2);
            EXPECT_EQ(start->teams[0].name, 9);
            EXPECT_EQ(start->teams[0].cars.size(), 1u);
        }
        EXPECT_EQ(start->loadScreenInput, c.loadScreenInput) << c.version;
        // Fast load from 68, load screen from 40 and texture folder from 64 fall back to the
        // node's defaults before those versions.
        EXPECT_EQ(start->fastLoad, c.version >= 68 ? 1 : 0) << c.version;
        EXPECT_EQ(start->loadScreen.View(), c.version >= 40 ? u"Menu\\Old.krMenu" : u"Menu\\Loading.krMenu")
            << c.version;
        EXPECT_EQ(start->textureDir.View(), c.version >= 64 ? u"OldTextures" : u"Textures") << c.version;
    }
}

TEST(krStartTrigger, ThePreReadTakesTheOwnPartAndTheSessionOnly)
{
    MissionRig writer;
    krStartTrigger* start = writer.Add<krStartTrigger>();
    TestRelay* next = writer.Add<TestRelay>();
    start->links = {next->GetEntityId()};
    start->editorRect[0] = 5;
    start->map = krString(u"Maps\\Pre.KRW");
    const std::vector<uint8_t> bytes = writer.Save({start->GetEntityId()});

    MissionRig rig;
    // Flag 0 reads only the node's own part and session data. The map arrives, but links and
    // editor rectangle stay empty and the linked relay is never created.
    ASSERT_EQ(rig.Load(bytes, 0), std::vector<int32_t>{0x10000});
    const krStartTrigger* read = rig.Get<krStartTrigger>(0x10000);
    EXPECT_EQ(read->map.View(), u"Maps\\Pre.KRW");
    EXPECT_TRUE(read->links.empty());
    EXPECT_EQ(read->editorRect[0], 0);
    // The loaded node is still bound to the reading rig's game, so firing publishes into it.
    EXPECT_EQ(read->context, &rig.game);
    EXPECT_EQ(rig.scene.GetEntityCount(), 1);
    ClearLevelSettings(rig.game.levelSettings);
    int32_t instigator = 0;
    krSendMessage<krTriggerMessage>(*rig.scene.GetEntity(0x10000), instigator);
    EXPECT_EQ(rig.game.levelSettings.mapFile.View(), u"Maps\\Pre.KRW");
    // No links were read, so the firing log stays empty.
    EXPECT_TRUE(FiringLog().empty());

    MissionRig full;
    // Flag 1 reads the whole block, restoring the link and creating the relay as 0x10001.
    full.Load(bytes, 1);
    EXPECT_EQ(full.Get<krStartTrigger>(0x10000)->links, std::vector<int32_t>{0x10001});
    EXPECT_EQ(full.scene.GetEntityCount(), 2);
}

TEST(krStartTrigger, TheSwappedCopyReversesEveryInt32)
{
    MissionRig rig;
    krStartTrigger* start = rig.Add<krStartTrigger>();
    // Values with a different byte in each position make a reversed Int32 visible in the dump.
    start->name = 0x01020304;
    start->aiMode = 4;
    start->forcedCars[1].color = 0x0A0B0C0D;
    start->teams = {krMissionTeam{3, 9, {krString(u"Van")}}};
    start->fastLoad = 1;
    const std::vector<uint8_t> plain = rig.Save({start->GetEntityId()});
    const std::vector<uint8_t> swapped = rig.Save({start->GetEntityId()}, true);
    DumpBuilder dump(true);
    dump.Header(86, 1).NewObject(0, krStartTrigger::ClassId);
    // The expected block mirrors DefaultStartPart with the set fields in place: name as the third
    // field, fastLoad as the byte after the map, the team list after the texture byte, aiMode 4,
    // and the colour in slot 1.
    dump.Int8(0)
        .Int8(0)
        .Int32(0x01020304)
        .Int32(0)
        .String(u"")
        .String(u"")
        .String(u"Maps\\World.KRW")
        .Int8(1);
    dump.String(u"Menu\\Loading.krMenu").Int8(0).String(u"Textures").Int8(0).Int32(1);
    dump.Int32(3).Int32(9).Int32(1).String(u"Van");
    dump.Int32(0).Int32(0).Int32(0).Int32(4).Int8(1);
    for (int32_t i = 0; i < 4; ++i)
        dump.String(u"").Int32(i == 1 ? 0x0A0B0C0D : 0);
    EXPECT_EQ(swapped, dump.BasePart(0).Bytes());
    // Swapping changes only byte order, never length.
    EXPECT_EQ(plain.size(), swapped.size());
    MissionRig other;
    other.Load(plain);
    // Loading the plain save into a fresh rig and saving again reproduces the same bytes.
    EXPECT_EQ(other.Save({0x10000}), plain);
}

} // namespace
