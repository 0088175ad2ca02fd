/*
 * Test runs save the document to a temporary ".krScript" file and start it in the running game
 * through StartLevelFromEditor; with no game, both entry points return before writing. TestRunPath
 * puts the whole-mission file beside the document, while a selection run writes the bare relative
 * name.
 */
#include "editor/shell/krTestRun.h"

#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditNode.h"
#include "engine/core/base/krString.h"
#include "game/base/krGameMission.h"
#include "game/missions/registry/krMissionLoad.h"

namespace
{
constexpr const char* kTestRunFile = "Temp.krScript";

void StartTestRun(krGameMission& game, const std::string& path)
{
    StartLevelFromEditor(game, krString::FromUtf8(path.c_str()), true);
}
} // namespace

std::string TestRunPath(const std::string& documentPath)
{
    const size_t slash = documentPath.rfind('\\');
    // No backslash, or one only at index 0, gives the bare name.
    if (slash == std::string::npos || slash == 0) return kTestRunFile;
    // For "C:\Missions\A.krScript" the last backslash is at 11, giving
    // "C:\Missions\\Temp.krScript".
    return documentPath.substr(0, slash + 1) + "\\" + kTestRunFile;
}

void TestRunMission(krGameMission* game, CRelationalEditorDoc& document)
{
    if (!game) return;
    const std::string path = TestRunPath(document.GetPathName());
    // A file that cannot be written is the game's to find missing.
    document.SaveMission(path);
    StartTestRun(*game, path);
}

void TestRunSelection(krGameMission* game, CRelationalEditorDoc& document,
                      const std::vector<krEditNode*>& selected)
{
    if (!game) return;
    std::vector<int32_t> ids;
    for (krEditNode* node : selected)
        if (const krMessageReceiver* trigger = node->GetTrigger()) ids.push_back(trigger->GetEntityId());
    document.SaveNodeList(kTestRunFile, ids);
    StartTestRun(*game, kTestRunFile);
}
