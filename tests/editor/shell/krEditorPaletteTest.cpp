// The editor's kind registry: the table of tools, its one build, the empty
// entries, and the factories' keys against the game's registry of runtime
// classes.
#include "editor/shell/krEditorPalette.h"
#include "editor/krEditKindTable.h"
#include "editor/krEditNodeFactory.h"
#include "editor/krToolButton.h"
#include "game/missions/registry/krTriggerClasses.h"
#include "game/modes/krModeTriggerClasses.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace
{

TEST(krEditorPalette, BuiltOnceWithTheToolsInTheirPlacesAndTheEmptyOnesNone)
{
    BuildEditorPalette();
    const std::span<const krPaletteEntry> entries = EditorPaletteEntries();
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
    for (const krPaletteTool& tool : PaletteTools())
    {
        const krPaletteEntry& entry = *FindPaletteEntry(tool.tool);
        EXPECT_EQ(entry.name.View(), tool.text);
        EXPECT_EQ(entry.commandId, tool.button);
        EXPECT_EQ(entry.iconId, 0);
        ASSERT_NE(entry.button, nullptr);
        EXPECT_EQ(entry.button->GetToolIndex(), tool.tool);
        if (tool.tool <= 5) EXPECT_EQ(entry.factory, nullptr) << tool.tool;
        commands.insert(tool.button);
    }
    EXPECT_EQ(PaletteTools().size(), 60u);
    EXPECT_EQ(commands.size(), 60u);
    EXPECT_EQ(FindPaletteEntry(54)->name.View(), u"Create Chopper");
    EXPECT_EQ(FindPaletteEntry(60)->name.View(), u"Damage trigger");
}

TEST(krEditorPalette, EachKindAnswersForItsRuntimeClassAndTheKindsAreTheGamesButTheStartNode)
{
    RegisterTriggerClasses();
    RegisterModeTriggerClasses();
    std::set<int32_t> game;
    for (const krSerializeFactory* factory : GetTriggerFactories())
        game.insert(factory->classId);

    std::set<int32_t> kinds;
    for (const krPaletteTool& tool : PaletteTools())
    {
        if (tool.tool <= 5) continue;
        const int32_t id = ComputeClassId(tool.runtimeClass);
        kinds.insert(id);
        const krEditNodeFactory* factory = FindPaletteEntry(tool.tool)->factory;
        if (!factory) continue;
        SCOPED_TRACE(tool.runtimeClass);
        EXPECT_EQ(factory->classId, id);
        EXPECT_EQ(factory->name.View(), tool.text);
        const std::unique_ptr<krEditNode> node(factory->CreateForContext(nullptr));
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->GetTrigger()->GetClassName().View(), tool.editorClass);
        EXPECT_EQ(node->GetTrigger()->GetClassId(), id);
        EXPECT_EQ(node->title.View(), tool.text);
    }
    EXPECT_EQ(kinds.size(), 55u) << "every kind's key is its own";
    // The link table's kinds are the palette's at the same tool numbers.
    for (const krEditKind& kind : EditorKinds())
    {
        const auto row = std::find_if(PaletteTools().begin(), PaletteTools().end(),
                                      [&](const krPaletteTool& tool) { return tool.tool == kind.entry; });
        ASSERT_NE(row, PaletteTools().end()) << kind.entry;
        EXPECT_EQ(kind.runtimeClassId, ComputeClassId(row->runtimeClass)) << kind.entry;
    }
    // The game's classes (its near event inert): the kinds and the start node, which the editor's root reads.
    std::set<int32_t> expected = kinds;
    expected.insert(ComputeClassId("krStartTrigger"));
    EXPECT_EQ(expected, game);
    EXPECT_EQ(EditorFactories().size(), 6u);
}

} // namespace
