// The menu's replay button on a real recording: a click while the race level
// records, the next frame ends the recording and plays it back once.
#include "engine/app/lua/krLuaHost.h"
#include "game/base/krScriptGame.h"
#include "game/menus/krMenuFlowFunctions.h"
#include "game/root/context/krContextGame.h"
#include "tests/game/root/replay/krReplayTestRig.h"

#include <gtest/gtest.h>

namespace
{

// The rig's context as the game the menus act on.
class RigGame final : public krContextGame
{
public:
    explicit RigGame(krGameContext& context) : context_(context) {}
    krGameContext* Context() const override { return &context_; }

private:
    krGameContext& context_;
};

TEST(krStartReplay, AClickEndsTheRecordingAndTheNextFramePlaysItOnce)
{
    ContextRig rig;
    rig.AddMission(kRaceMission, {}, 0, 2);
    rig.context.StartLevel(krString(kRaceMission), true, true, true);
    RunSteps(rig.Layer(), 4);
    ASSERT_NE(rig.context.replayRecorder, nullptr);

    krLuaHost host{size_t(8) << 20};
    krLuaHost* const previousHost = scriptHost;
    scriptHost = &host;
    RigGame game(rig.context);
    BindScriptGame(host.GetState(), &game);
    krStartReplay function;
    krMenuCallData click;
    krSendMessage<krMenuClicked>(function, click);
    EXPECT_NE(rig.context.replayRecorder, nullptr) << "not while the menu message runs";
    function.OnFrame(1.0f / 60.0f);
    EXPECT_EQ(rig.context.replayRecorder, nullptr);
    ASSERT_NE(rig.context.replayPlayer, nullptr);
    EXPECT_FALSE(rig.context.replayPlayer->LoopAtEnd) << "played once";
    krReplay* const player = rig.context.replayPlayer;
    function.OnFrame(1.0f / 60.0f);
    krSendMessage<krMenuClicked>(function, click);
    function.OnFrame(1.0f / 60.0f);
    EXPECT_EQ(rig.context.replayPlayer, player) << "no recording left: nothing more";
    BindScriptGame(host.GetState(), nullptr);
    scriptHost = previousHost;
}

} // namespace
