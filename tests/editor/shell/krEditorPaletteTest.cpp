// The editor's kind registry: the table of tools, its one build, the empty
// entries, and the factories' keys against the game's registry of runtime
// classes.
#include "editor/shell/krEditorPalette.h"
#include "editor/krEditNodeFactory.h"
#include "editor/krToolButton.h"
#include "game/missions/registry/krTriggerClasses.h"
#include "game/modes/krModeTriggerClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace
{

TEST(krEditorPalette, BuiltOnceWithTheToolsInTheirPlacesAndTheEmptyOnesNone)
{
    // The palette is built twice. The pointers recorded after the first build must survive the
    // second unchanged, so a repeated build keeps the same factories and buttons.
    BuildEditorPalette();
    const std::span<const krPaletteEntry> entries = EditorPaletteEntries();
    // One entry per index from 0 to kPaletteTools - 1. Indices outside that range give null, as
    // the two checks below show.
    ASSERT_EQ(entries.size(), size_t(kPaletteTools));
    std::vector<krEditNodeFactory*> factories;
    std::vector<krToolButton*> buttons;
    for (const krPaletteEntry& entry : entries)
    {
        factories.push_back(entry.factory);
        buttons.push_back(entry.button);
    }
    BuildEditorPalette();
    for (size_t i = 0; i < entries.size(); ++i)
    {
        EXPECT_EQ(entries[i].factory, factories[i]) << i;
        EXPECT_EQ(entries[i].button, buttons[i]) << i;
    }

    // These indices are empty entries: named "None", with no command, button or factory.
    for (const int32_t none : {0, 56, 57})
    {
        const krPaletteEntry* entry = FindPaletteEntry(none);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name.View(), u"None");
        EXPECT_EQ(entry->commandId, 0);
        EXPECT_EQ(entry->button, nullptr);
        EXPECT_EQ(entry->factory, nullptr);
    }
    EXPECT_EQ(FindPaletteEntry(-1), nullptr);
    EXPECT_EQ(FindPaletteEntry(kPaletteTools), nullptr);

    std::set<int32_t> commands;
    // For every listed tool, the entry at its index carries its text and command id, a zero icon
    // id, and a button that reports the same index. Indices 5 and below never have a factory.
    for (const krPaletteTool& tool : PaletteTools())
    {
        const krPaletteEntry& entry = *FindPaletteEntry(tool.tool);
        EXPECT_EQ(entry.name.View(), tool.text);
        EXPECT_EQ(entry.commandId, tool.button);
        EXPECT_EQ(entry.iconId, 0);
        ASSERT_NE(entry.button, nullptr);
        EXPECT_EQ(entry.button->GetToolIndex(), tool.tool);
        if (tool.tool <= 5)
        {
            EXPECT_EQ(entry.factory, nullptr) << tool.tool;
        }
        commands.insert(tool.button);
    }
    // 60 tools with 60 distinct command ids, so no two tools share a command. The two name checks
    // pin specific indices to their tools.
    EXPECT_EQ(PaletteTools().size(), 60u);
    EXPECT_EQ(commands.size(), 60u);
    EXPECT_EQ(FindPaletteEntry(54)->name.View(), u"Create Chopper");
    EXPECT_EQ(FindPaletteEntry(60)->name.View(), u"Damage trigger");
}

TEST(krEditorPalette, EachKindAnswersForItsRuntimeClassAndTheKindsAreTheGamesButTheStartNode)
{
    // Both registries are filled, so GetTriggerFactories lists every class id the game reads.
    RegisterTriggerClasses();
    RegisterModeTriggerClasses();
    std::set<int32_t> game;
    for (const krSerializeFactory* factory : GetTriggerFactories())
        game.insert(factory->classId);

    std::set<int32_t> kinds;
    for (const krPaletteTool& tool : PaletteTools())
    {
        // Only kinds above index 5 have a runtime class to compare.
        if (tool.tool <= 5) continue;
        const int32_t id = ComputeClassId(tool.runtimeClass);
        kinds.insert(id);
        const krEditNodeFactory* factory = FindPaletteEntry(tool.tool)->factory;
        // A kind without an editor factory still adds its id to kinds, but has no node to check.
        if (!factory) continue;
        SCOPED_TRACE(tool.runtimeClass);
        EXPECT_EQ(factory->classId, id);
        EXPECT_EQ(factory->name.View(), tool.text);
        // A node built with no document must carry a trigger whose class name is the editor class
        // and whose class id is the runtime class's id. The editor node is therefore written under
        // the game's key.
        const std::unique_ptr<krEditNode> node(factory->CreateForContext(nullptr));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetTrigger()->GetClassName().View(), tool.editorClass);
        EXPECT_EQ(node->GetTrigger()->GetClassId(), id);
        EXPECT_EQ(node->title.View(), tool.text);
    }
    // 55 distinct ids means no two kinds share a key.
    EXPECT_EQ(kinds.size(), 55u) << "every kind's key is its own";
    // The game's classes (its near event inert): the kinds and the start node, which the editor's root reads.
    std::set<int32_t> expected = kinds;
    expected.insert(ComputeClassId("krStartTrigger"));
    // The game's set must equal the kinds plus the start trigger's id. The start trigger has no
    // palette kind.
    EXPECT_EQ(expected, game);
    EXPECT_EQ(EditorFactories().size(), 55u);
}

TEST(krEditorPalette, TheKeysAreTheRuntimeClassesIds)
{
    // Fixed expected ids for each runtime class name, compared as unsigned. Any change to
    // ComputeClassId's results fails here.
    const std::pair<const char*, uint32_t> ids[] = {
        {"krTextNote", 0x440A9EF8},
        {"krDummyTrigger", 0x7DB76C7F},
        {"krTimeTrigger", 0x23D36815},
        {"krCountTrigger", 0x23636974},
        {"krResetTrigger", 0x144E4741},
        {"krEnableTrigger", 0x0BC6B994},
        {"krDisableTrigger", 0x182445C6},
        {"krVolumeTrigger", 0x151AAAC8},
        {"krKeyTrigger", 0x225D2E63},
        {"krRandomTrigger", 0x07D32B60},
        {"krDelayTrigger", 0x14A38331},
        {"krCreateCar", 0x72DFEB05},
        {"krCreateHumanDriver", 0x0D52480C},
        {"krCreateAIDriver", 0x47A718A9},
        {"krDestroyAIDriver", 0x6CD2CF3F},
        {"krCreateCamera", 0x0AB9ADE3},
        {"krCreateSound", 0x187A57CC},
        {"krDestroySound", 0x2E59A573},
        {"krCreateTextMessage", 0x7045B336},
        {"krDestroyEntity", 0x53FE4296},
        {"krEnterEvent", 0x7981CED8},
        {"krLeaveEvent", 0x2E3F494D},
        {"krEntityKilledEvent", 0x69919BC9},
        {"krScreenImage", 0x47B32E29},
        {"krTriggerTarget", 0x61C1F619},
        {"krHUDLink", 0x796E25B1},
        {"krNearEvent", 0x3358444E},
        {"krPlayerCarTrigger", 0x268D2E0B},
        {"krScriptClean", 0x766030B6},
        {"krScriptLink", 0x5E1E4647},
        {"krGiveItem", 0x71B077D6},
        {"krControlItem", 0x283F7BB7},
        {"krShowModel", 0x63AD2F07},
        {"krCutSceneBars", 0x0893A82E},
        {"krHurtEntity", 0x5F6C4934},
        {"krEndGame", 0x55BF6FF9},
        {"krCompareTrigger", 0x64EFAC78},
        {"krSpawnTraffic", 0x5D5EEC07},
        {"krSpawnPedestrians", 0x7216D622},
        {"krLoadSky", 0x287B9FCB},
        {"krPlayMusic", 0x11D63DB1},
        {"krTrafficManager", 0x42902ADA},
        {"krEntityCache", 0x48A1D323},
        {"krCheckpoint", 0x453847A1},
        {"krFinish", 0x21841589},
        {"krRushCreatePlayer", 0x3583E228},
        {"krRushEndGame", 0x6E34FB19},
        {"krRushStart", 0x0E7170E9},
        {"krCreateChopper", 0x3E7A3744},
        {"krBuildingTrigger", 0x198161D6},
        {"krCreateFastLight", 0x3775DC48},
        {"krLightingSettings", 0x46A072F9},
        {"krDamageTrigger", 0x14E97551},
        {"krCreateHUD", 0x72526F9E},
        {"krEditorAddVariable", 0x0F1CC034},
    };
    // Together with the count check below, this requires the table to name each kind above index 5
    // and no other.
    std::set<std::string_view> kinds;
    for (const krPaletteTool& tool : PaletteTools())
        if (tool.tool > 5) kinds.insert(tool.runtimeClass);
    EXPECT_EQ(kinds.size(), std::size(ids));
    for (const auto& [name, id] : ids)
    {
        EXPECT_TRUE(kinds.count(name)) << name;
        EXPECT_EQ(uint32_t(ComputeClassId(name)), id) << name;
    }
    // The start trigger and krGetNodeMessage ids are pinned the same way.
    EXPECT_EQ(uint32_t(ComputeClassId("krStartTrigger")), 0x5419A62Au);
    EXPECT_EQ(uint32_t(krGetNodeMessage::ClassId), 0x56C24015u);
}

} // namespace
