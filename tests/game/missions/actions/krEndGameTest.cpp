/*
 * Checks the end-game node. Firing it opens or extends the program's current menu from the node's
 * menu file, sets the menu's and the game's enabled state from its flags, and fires its links. On
 * a host it also replicates before dropping clients. EndGameRig builds the node with a disabled
 * TestRelay as its only link and an in-memory menu file holding two dialogs. The current menu is
 * global, so the rig's destructor drops it and clears the menu cache, and no test sees another
 * test's menu. Further tests read an old record that has no menu name and run the demo mission's
 * race end.
 */
#include "game/missions/actions/krEndGame.h"
#include "engine/app/commands/krAppSettings.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFile.h"
#include "game/missions/logic/krTriggerTarget.h"
#include "game/modes/krModeTriggerClasses.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krMenuTestVideo.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace
{

// A game whose end node runs with the program's menu and its game as the test
// sets them; the menu is gone again afterwards.
class EndGameRig : public MissionRig
{
public:
    EndGameRig()
    {
        end = Add<krEndGame>();
        next = Add<TestRelay>();
        // The relay stays disabled, yet it still records each firing in heard, and the checks
        // below rely on that.
        next->enabled = 0;
        end->links = {next->GetEntityId()};
        end->menuName = krString(u"End.krMenu");
        files.Put(u"Menu\\End.krMenu", "<Menu><krDialog/><krDialog/></Menu>");
    }
    ~EndGameRig()
    {
        krAppSettings::Global().currentMenu.reset();
        ClearMenuCache();
    }
    void Fire(int32_t instigator) { krSendMessage<krTriggerMessage>(*end, instigator); }
    krMenu* Menu() const { return krAppSettings::Global().currentMenu.get(); }

    MenuTestVideo video;
    MemoryFileSystem files;
    krEndGame* end;
    TestRelay* next;
};

TEST(krEndGame, WithoutAMenuItMakesOneOnItsFileAndALaterFiringPushesOntoIt)
{
    EndGameRig rig;
    // Both flags start clear.
    EXPECT_EQ(rig.end->success, 0);
    EXPECT_EQ(rig.end->silent, 0);
    rig.end->success = 1;
    rig.end->silent = 1;
    // No menu exists yet, so this firing creates one named after the file with its root shown.
    // Both flags set leave the menu and the game enabled, and the relay hears 42.
    rig.Fire(42);
    ASSERT_NE(rig.Menu(), nullptr);
    EXPECT_TRUE(rig.Menu()->enabled);
    EXPECT_EQ(rig.game.menuEnabled, 1);
    EXPECT_EQ(rig.Menu()->GetName().ToUtf8(), "End.krMenu");
    EXPECT_NE(rig.Menu()->GetRoot(), nullptr);
    EXPECT_EQ(rig.next->heard, (std::vector<int32_t>{42}));

    // The second firing pushes the file's elements on top, prints the name and
    // clears both flags; a disabled node acts all the same.
    ConsoleCapture console;
    krMenu* menu = rig.Menu();
    // The stack depth before the second firing, so the check can count what that firing adds.
    const size_t shown = menu->stack.size();
    rig.end->success = 0;
    rig.end->silent = 0;
    rig.end->enabled = 0;
    rig.Fire(7);
    EXPECT_EQ(rig.Menu(), menu);
    EXPECT_FALSE(menu->enabled);
    EXPECT_EQ(rig.game.menuEnabled, 0);
    // The file's first dialog, shown already, goes on top again with the other.
    EXPECT_EQ(menu->stack.size(), shown + 1);
    EXPECT_EQ(console.Count(u"End.krMenu"), 1);
    EXPECT_EQ(rig.next->heard, (std::vector<int32_t>{42, 7}));
}

TEST(krEndGame, AMissingMenuIsReportedByTheReaderAndTheFlagsAndFiringStillHappen)
{
    EndGameRig rig;
    // An existing menu is kept. The missing file adds nothing to its stack, yet success still
    // leaves it enabled and the link still fires.
    krAppSettings::Global().currentMenu = std::make_unique<krMenu>(krString(u"Main.krMenu"), false, false);
    rig.end->menuName = krString(u"Gone.krMenu");
    rig.end->success = 1;
    ConsoleCapture console(1);
    rig.Fire(3);
    EXPECT_EQ(console.Count(u"Gone.krMenu could not be found"), 1);
    EXPECT_TRUE(rig.Menu()->stack.empty());
    EXPECT_TRUE(rig.Menu()->enabled);
    EXPECT_EQ(rig.next->heard.size(), 1u);
}

TEST(krEndGame, TheHostReplicatesBeforeItDropsItsConnections)
{
    EndGameRig rig;
    const std::unique_ptr<krNetConnectionManager> server = MakeTestNetServer();
    // A test server with one client; the game is made the host and the scene sends through that
    // server.
    const net::Handle stream = AddTestNetClient(*server, 5).tcpSocket;
    rig.game.server = true;
    rig.game.netServer = server.get();
    rig.scene.SetConnectionManager(server.get());
    rig.Fire(9);
    // The disconnect flushed the replicated record before it closed the stream.
    EXPECT_EQ(DecodeTestPackets(TestNetSockets().Sent(stream)).size(), 1u);
    EXPECT_FALSE(TestNetSockets().IsOpen(stream));
    EXPECT_TRUE(server->GetConnections().empty());
    // Nothing is left to close the second time.
    rig.Fire(9);
    EXPECT_TRUE(server->GetConnections().empty());
}

TEST(krEndGame, ARecordOfVersion48HasNoMenuName)
{
    using mission::DumpBuilder;
    MissionRig rig;
    // A version 48 record stores only the two flags.
    rig.Load(
        DumpBuilder().Header(48, 1).NewObject(0, krEndGame::ClassId).Int8(1).Int8(1).BasePart(0).Bytes());
    krEndGame* end = rig.Get<krEndGame>(0x10000);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->success, 1);
    EXPECT_EQ(end->silent, 1);
    EXPECT_TRUE(end->menuName.IsEmpty());
    // Written again it carries the name, empty.
    const std::vector<uint8_t> expected = DumpBuilder()
                                              .Header(86, 1)
                                              .NewObject(0, krEndGame::ClassId)
                                              .Int8(1)
                                              .Int8(1)
                                              .String(u"")
                                              .BasePart(0)
                                              .Bytes();
    EXPECT_EQ(rig.Save({0x10000}), expected);
}

TEST(krEndGame, TheDemosRaceEndsWhenItsTargetIsFiredAndNotAtTheStart)
{
    EndGameRig rig;
    // Loads with the mode trigger factories so the demo's mode nodes can be built; firing the
    // start must not reach the end node.
    const std::vector<int32_t> roots = rig.Load(mission::DemoMission(), 1, ModeTriggerFactories());
    ASSERT_EQ(roots.size(), 2u); // the start and the garage's target
    int32_t instigator = 0;
    krSendMessage<krTriggerMessage>(*rig.scene.GetEntity(roots[0]), instigator);
    EXPECT_EQ(rig.Menu(), nullptr);
    // A menu is put in place before the race end, so the end node works on it; the printed file
    // name shows that the node ran.
    krAppSettings::Global().currentMenu = std::make_unique<krMenu>(krString(u"Demo.krMenu"), false, false);
    ConsoleCapture console;
    krTriggerTarget::FireTargets(rig.game, krString(u"RaceEnd"));
    EXPECT_EQ(console.Count(u"End.krMenu"), 1);
    EXPECT_TRUE(rig.Menu()->enabled);
    EXPECT_EQ(rig.game.menuEnabled, 0);
}

} // namespace
