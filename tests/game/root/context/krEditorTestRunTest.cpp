// The editor's test run on a real game without a window: the game runs its
// level, the editor saves the edited mission beside its document, and the
// game restarts its level from that file.
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditMission.h"
#include "editor/shell/krTestRun.h"
#include "tests/game/root/context/krGameContextTestRig.h"

#include <gtest/gtest.h>

namespace
{

TEST(krEditorTestRun, TheRunningGameRestartsItsLevelFromTheEditedMission)
{
    ContextRig rig;
    rig.AddMission(kRaceMission);
    rig.context.LoadLevel(krString(kRaceMission), true, true, true);
    ASSERT_NE(rig.Layer(), nullptr);
    EXPECT_EQ(rig.context.levelSettings.mapFile.View(), u"Maps\\World.KRW");

    CRelationalEditorDoc document;
    ASSERT_TRUE(document.OnNewDocument());
    document.SetPathName("Scripts\\Edited.krScript", false);
    document.root->map = krString(u"Maps\\Edited.KRW");
    TestRunMission(&rig.context.MissionContext(), document);

    EXPECT_TRUE(rig.files.Has(u"Scripts\\\\Temp.krScript"));
    EXPECT_TRUE(rig.files.Has(u"Scripts\\\\Temp.krScriptWII"));
    ASSERT_NE(rig.Layer(), nullptr);
    EXPECT_EQ(rig.context.levelSettings.mapFile.View(), u"Maps\\Edited.KRW")
        << "the edited start node's level";
}

} // namespace
