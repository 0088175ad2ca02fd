// A whole editing session played by the scripted user: nodes placed with the
// palette's kind tools, a volume dragged, links drawn (the root's, the
// volume's to its events, a target link), a node deleted, an event copied,
// pasted, dragged off its original and linked, and the mission saved. The
// saved mission equals its golden bytes, and the game's own reader finds the
// volume's lists in place.
#include "editor/CRelationalEditorDoc.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/net/krNetScene.h"
#include "game/missions/events/krVolumeEventNodes.h"
#include "game/missions/krSerializeLoad.h"
#include "game/missions/logic/krStartTrigger.h"
#include "game/missions/logic/krVolumeTrigger.h"
#include "game/missions/registry/krTriggerClasses.h"
#include "tests/editor/shell/krEditorWindowsRig.h"
#include "tests/support/krSourceRoot.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mission/MissionWriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

// Sixteen bytes a line in hexadecimal.
std::string HexLines(const std::string& bytes)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i)
    {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02x", unsigned(uint8_t(bytes[i])));
        text += pair;
        text += (i % 16 == 15 || i + 1 == bytes.size()) ? "\n" : " ";
    }
    return text;
}

void ExpectBytesGolden(const std::string& bytes, const std::string& golden)
{
    const std::string path = krSourcePath("tests/editor/golden/" + golden);
    if (const char* write = std::getenv("RUVEX_WRITE_GOLDENS"); write && std::string(write) == "1")
        std::ofstream(path) << HexLines(bytes);
    std::stringstream kept;
    kept << std::ifstream(path).rdbuf();
    EXPECT_EQ(kept.str(), HexLines(bytes)) << "RUVEX_WRITE_GOLDENS=1 rewrites " << path;
}

TEST(krEditingSequence, APlayedSessionSavesTheGoldenMissionThatTheGameReads)
{
    MemoryFileSystem files;
    krEditorWindowsRig rig;
    CRelationalEditorView& view = rig.View();
    ui::ScriptedDriver& user = rig.driver;

    // Place: a volume, an enter and a leave event, a count node.
    for (const auto& [tool, at] : {std::pair{13, ui::Point{300, 100}}, std::pair{26, ui::Point{600, 100}},
                                   std::pair{27, ui::Point{600, 300}}, std::pair{9, ui::Point{300, 400}}})
    {
        rig.Tool(tool);
        user.Click(view, at);
    }
    // Drag the volume; link the root to it, it to both events, and a target link to the count node.
    rig.Tool(1);
    user.Drag(view, {310, 110}, {330, 130}, 0, 2);
    rig.Tool(2);
    user.Drag(view, {150, 130}, {395, 146});
    user.Drag(view, {395, 146}, {675, 118});
    user.Drag(view, {395, 146}, {675, 318});
    rig.Tool(3);
    user.Drag(view, {395, 146}, {375, 434});
    EXPECT_TRUE(user.GetBeeps().empty());
    // Delete the count node: the volume's target link to it stays.
    rig.Tool(1);
    user.Click(view, {310, 410});
    user.Key(view, ui::kVkDelete);
    // Copy the enter event, paste it, drag the copy off and link the volume to it.
    user.Click(view, {610, 110});
    EXPECT_TRUE(user.Command(ui::kIdEditCopy));
    EXPECT_TRUE(user.Command(ui::kIdEditPaste));
    user.Drag(view, {610, 110}, {610, 510});
    rig.Tool(2);
    user.Drag(view, {395, 146}, {675, 518});
    // Save under a name the file chooser gives.
    user.AnswerFile("Missions\\Edited.krScript");
    EXPECT_TRUE(user.Command(ui::kIdFileSave));
    const std::string saved = files.Get(u"Missions\\Edited.krScript");
    ASSERT_FALSE(saved.empty());
    ExpectBytesGolden(saved, "editing_sequence.hex");

    // The game's reader: the start node, its volume, the volume's lists.
    const std::unique_ptr<krNetScene> scene = mission::MakeMissionScene();
    krSerializeLoad reader;
    reader.scene = scene.get();
    RegisterTriggerClasses();
    for (const krSerializeFactory* factory : GetTriggerFactories())
        reader.AddFactory(*factory);
    krMemoryReadStream in(std::vector<uint8_t>(saved.begin(), saved.end()),
                          krString(u"Missions\\Edited.krScript"));
    std::vector<int32_t> roots;
    reader.ReadDump(in, roots, 1);
    ASSERT_FALSE(reader.Failed());
    ASSERT_EQ(roots.size(), 1u);
    auto* start = dynamic_cast<krStartTrigger*>(scene->GetEntity(roots[0]));
    ASSERT_NE(start, nullptr);
    ASSERT_EQ(start->links.size(), 1u);
    auto* volume = dynamic_cast<krVolumeTrigger*>(scene->GetEntity(start->links[0]));
    ASSERT_NE(volume, nullptr);
    EXPECT_EQ(volume->editorRect[0], 320);
    EXPECT_EQ(volume->editorRect[1], 120);
    ASSERT_EQ(volume->enterLinks.size(), 2u);
    for (const int32_t id : volume->enterLinks)
        EXPECT_NE(dynamic_cast<krEnterEvent*>(scene->GetEntity(id)), nullptr);
    EXPECT_NE(volume->enterLinks[0], volume->enterLinks[1]);
    EXPECT_EQ(dynamic_cast<krEnterEvent*>(scene->GetEntity(volume->enterLinks[1]))->editorRect[1], 500);
    ASSERT_EQ(volume->leaveLinks.size(), 1u);
    EXPECT_NE(dynamic_cast<krLeaveEvent*>(scene->GetEntity(volume->leaveLinks[0])), nullptr);
    EXPECT_EQ(volume->targetLinks, std::vector<int32_t>{0}) << "the deleted node's link is a null reference";
    EXPECT_TRUE(volume->subjectLinks.empty());
}

} // namespace
