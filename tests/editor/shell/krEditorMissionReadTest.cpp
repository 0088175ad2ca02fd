// Hostile missions read as a document reads them, through the kind registry's
// factories alone: a console line and no node, never a crash, and no node left
// in the document's list after a refused read; a box at the ends of the
// integers reads and draws within the graph's limits.
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditNodeFactory.h"
#include "editor/shell/krEditorPalette.h"
#include "editor/shell/krEditorReadFactories.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetScene.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/krSerializeSave.h"
#include "game/missions/logic/krDummyTrigger.h"
#include "tests/support/krConsoleTestSink.h"
#include "tools/mission/DumpBuilder.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace
{

struct EditorRead
{
    std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    CRelationalEditorDoc document;
    bool failed = false;

    explicit EditorRead(const std::vector<uint8_t>& bytes)
    {
        krSerializeLoad reader;
        reader.scene = scene.get();
        const krEditorReadFactories editorKinds(reader, document);
        krMemoryReadStream in(bytes, krString(u"Missions\\Hostile.krScript"));
        std::vector<int32_t> roots;
        reader.ReadDump(in, roots, 1);
        failed = reader.Failed();
    }
};

// Two linked relays, the first in a box at the ends of the integers.
std::vector<uint8_t> Relays(bool hugeBox)
{
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    int32_t first = 0, second = 0;
    krDummyTrigger* a = mission::AddNode<krDummyTrigger>(*scene, first);
    mission::AddNode<krDummyTrigger>(*scene, second);
    a->links = {second};
    if (hugeBox)
    {
        const int32_t box[4] = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        std::copy(std::begin(box), std::end(box), a->editorRect);
    }
    return mission::SaveMission(*scene, {first});
}

// The runtime class of a palette kind that has no factory yet; an id no class has once all have.
int32_t KindWithoutEditorClass()
{
    for (const krPaletteTool& tool : PaletteTools())
        if (tool.tool >= 6 && !FindPaletteEntry(tool.tool)->factory) return ComputeClassId(tool.runtimeClass);
    return 12346;
}

TEST(krEditorMissionRead, HostileMissionsGiveALineAndNoNode)
{
    const int32_t version = krSerializeSave::kDataVersion;
    const std::vector<uint8_t> relays = Relays(false);
    struct Case
    {
        std::string what;
        std::vector<uint8_t> bytes;
        // Empty: any line; none for a file too short to be a dump, which the reader passes over.
        std::u16string line;
        bool says = true;
    };
    const Case cases[] = {
        {"too short to be a dump", mission::Cut(relays, 9), u"", false},
        {"cut in the header", mission::Cut(relays, 18), u""},
        {"cut in the first record", mission::Cut(relays, 30), u""},
        {"cut before the last byte", mission::Cut(relays, relays.size() - 1), u""},
        {"a link count past the end",
         mission::DumpBuilder()
             .Header(version, 1)
             .NewObject(0, krDummyTrigger::ClassId)
             .BasePart(1000000)
             .Bytes(),
         u""},
        {"an unknown class id",
         mission::DumpBuilder().Header(version, 1).NewObject(0, 12345).BasePart(0).Bytes(),
         u"Unknown ClassID: 12345"},
        {"a kind without its editor class yet",
         mission::DumpBuilder().Header(version, 1).NewObject(0, KindWithoutEditorClass()).Bytes(),
         u"Unknown ClassID"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ConsoleCapture console;
        const EditorRead read(c.bytes);
        EXPECT_EQ(read.failed, c.says);
        EXPECT_EQ(!console.Lines().empty(), c.says);
        if (!c.line.empty())
        {
            EXPECT_EQ(console.Count(c.line), 1);
        }
        EXPECT_EQ(read.scene->GetEntityCount(), 0);
        EXPECT_TRUE(read.document.nodes.empty());
        // Lent for one read only.
        for (const krEditNodeFactory* factory : EditorFactories())
            EXPECT_EQ(factory->document, nullptr);
    }

    const EditorRead huge(Relays(true));
    ASSERT_FALSE(huge.failed);
    ASSERT_EQ(huge.document.nodes.size(), 2u);
    for (krEditNode* node : huge.document.nodes)
    {
        ui::Canvas canvas;
        node->SetSelected(true);
        node->Draw(canvas);
        node->DrawLinks(*huge.scene, {}, canvas);
        EXPECT_LE(std::abs(node->GetCentre().x), kGraphLimit);
    }
}

} // namespace
