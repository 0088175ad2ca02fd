#pragma once
// What the world nodes' tests look at: a node's lines, a combo's entries, the
// mission writer's one-kind missions and the identity every node answers with.
#include "editor/krEditTriggerNode.h"
#include "game/missions/krTrigger.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialog.h"
#include "tests/editor/world/krWorldMissionRead.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

using WorldLines = std::vector<std::u16string>;

inline WorldLines WorldLinesOf(const krEditTriggerNode& node)
{
    WorldLines lines;
    for (int32_t i = 0; i < node.textLines.GetCount(); ++i)
        lines.emplace_back(node.textLines.lines[size_t(i)].View());
    return lines;
}

inline std::vector<std::string> ComboEntries(const ui::Dialog& dialog, int32_t id)
{
    std::vector<std::string> texts;
    const ui::Control* combo = dialog.GetControl(id);
    for (int32_t i = 0; i < combo->GetCount(); ++i)
        texts.push_back(combo->GetItem(i));
    return texts;
}

// The mission writer's mission of that one kind.
inline std::vector<uint8_t> WriterKindMission(const std::string& name)
{
    for (auto& [kind, bytes] : mission::KindMissions())
        if (kind == name) return bytes;
    ADD_FAILURE() << "no mission " << name;
    return {};
}

// The writer's mission of that one kind: its one node opens in the editor
// without a console line, in the world colours, and saves back byte for byte.
inline void ExpectWriterKindRoundTrip(const std::string& kind)
{
    SCOPED_TRACE(kind);
    const std::vector<uint8_t> bytes = WriterKindMission(kind);
    ConsoleCapture console;
    WorldMissionRead opened(bytes);
    ASSERT_FALSE(opened.failed);
    EXPECT_TRUE(console.Lines().empty());
    ASSERT_EQ(opened.document.nodes.size(), 1u);
    EXPECT_EQ(opened.document.nodes[0]->GetFillColor(), 0x00FF9B9Bu);
    EXPECT_EQ(opened.Save(), bytes);
}

// The node's editor class name, its runtime kind's id, and IsKindOf that id
// and krTrigger's, not the editor name's.
inline void ExpectAnswersAs(const krMessageReceiver& receiver, std::u16string_view name, int32_t id)
{
    EXPECT_EQ(receiver.GetClassName().View(), name);
    EXPECT_EQ(receiver.GetClassId(), id);
    EXPECT_TRUE(receiver.IsKindOf(id));
    EXPECT_TRUE(receiver.IsKindOf(krTrigger::ClassId));
    EXPECT_FALSE(receiver.IsKindOf(ComputeClassId(std::string(name.begin(), name.end()))));
}

// A node as new: its lines and height, the world colours, whether it links
// without its targets' consent.
inline void ExpectNewWorldNode(const krEditTriggerNode& node, const WorldLines& lines, int32_t height,
                               bool unconditional)
{
    EXPECT_EQ(WorldLinesOf(node), lines);
    EXPECT_EQ(node.GetSize().cy, height);
    EXPECT_EQ(node.GetFillColor(), 0x00FF9B9Bu);
    EXPECT_EQ(node.GetSelectedFillColor(), 0x00FF9B00u);
    EXPECT_EQ(node.unconditionalLinks, unconditional);
}

// New nodes, each with its identity, lines and height.
struct NewWorldNode
{
    const krEditTriggerNode& node;
    const krMessageReceiver& receiver;
    std::u16string_view name;
    int32_t id;
    WorldLines lines;
    int32_t height;
    bool unconditional = true;
};

inline void ExpectNewWorldNodes(std::initializer_list<NewWorldNode> nodes)
{
    for (const NewWorldNode& row : nodes)
    {
        SCOPED_TRACE(std::string(row.name.begin(), row.name.end()));
        ExpectAnswersAs(row.receiver, row.name, row.id);
        ExpectNewWorldNode(row.node, row.lines, row.height, row.unconditional);
    }
}
