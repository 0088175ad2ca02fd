/*
 * Tests the in-game HUD, which keeps a stack of menus it does not own. It checks the class name
 * and message order, that only the HUD pass draws (oldest first), and that HUDEnabled gates
 * updating and drawing but not the stack. It also checks the debug-mode scroll-lock toggle,
 * duplicate pushes, removal and reset, pushing and removing during a draw, which HUD is current,
 * stack printing and refreshing menus in place.
 */
#include "game/hud/krGameHUD.h"

#include "engine/app/commands/krAppSettings.h"
#include "engine/menu/krMenu.h"
#include "tests/game/hud/krHudTestRig.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

std::unique_ptr<krMenu> Open(const char16_t* name)
{
    return std::make_unique<krMenu>(krString(name), false, false);
}

TEST(krGameHUD, IsTheHudClassWithItsFourMessagesInOrder)
{
    // The class is registered under the name krHUD.
    EXPECT_EQ(krGameHUD::ClassName().View(), u"krHUD");
    const auto ids = krGameHUD::MessageMap().OwnIds();
    EXPECT_EQ(std::vector<int32_t>(ids.begin(), ids.end()),
              (std::vector<int32_t>{krGameReset::ClassId, krUserInput::ClassId, krFinalUpdate::ClassId,
                                    krRender::ClassId}));
}

TEST(krGameHUD, DrawsItsMenusOldestFirstInTheHudPassOnly)
{
    HudRig rig;
    rig.PutMenu(u"Old.krMenu", "old");
    rig.PutMenu(u"New.krMenu", "new");
    auto older = Open(u"Old.krMenu");
    auto newer = Open(u"New.krMenu");
    rig.hud.PushElement(older.get());
    rig.hud.PushElement(newer.get());
    rig.Step();
    // Passes 0, 29 and 31 draw nothing; the rig's default pass draws.
    for (int32_t pass : {0, 29, 31})
        rig.Render(pass);
    EXPECT_TRUE(rig.recorder.drawn.empty());
    rig.Render();
    EXPECT_EQ(rig.recorder.drawn, (std::vector<std::u16string>{u"old", u"new"}));
    // The menus are declared after the rig and destroyed before it, so they are taken off the
    // stack first.
    rig.hud.RemoveElement(older.get());
    rig.hud.RemoveElement(newer.get());
}

TEST(krGameHUD, HudEnabledGatesUpdateAndDrawingButNotTheStack)
{
    struct Case
    {
        const char16_t* value; // null: absent
        bool on;
    };
    // An absent variable counts as on; "0" and a non-number are off.
    for (const Case c : {Case{nullptr, true}, Case{u"1", true}, Case{u"0", false}, Case{u"abc", false}})
    {
        HudRig rig;
        if (c.value) krVariables.Set(krString(u"HUDEnabled"), krString(c.value));
        rig.PutMenu(u"One.krMenu", "a");
        auto menu = Open(u"One.krMenu");
        rig.hud.PushElement(menu.get());
        rig.Input();
        rig.Step();
        rig.Render();
        EXPECT_EQ(rig.recorder.updates, c.on ? 1 : 0) << (c.value ? Narrow(c.value) : "absent");
        EXPECT_EQ(rig.recorder.renders, c.on ? 1 : 0);
        EXPECT_EQ(rig.hud.GetElements().size(), 1u);
        rig.hud.RemoveElement(menu.get());
        EXPECT_TRUE(rig.hud.GetElements().empty());
    }
}

TEST(krGameHUD, ScrollLockFlipsHudEnabledInDebugModeOnly)
{
    for (const bool debug : {false, true})
    {
        HudRig rig;
        // The debug flag is global, so it is swapped in here and restored at the end of each
        // round.
        const bool saved = std::exchange(krAppSettings::Global().debugMode, debug);
        // The first press turns the absent (on) state to "0", and the second turns it back to "1".
        for (const char16_t* expected : {u"0", u"1"})
        {
            rig.harness.input.Press(krGameHUD::kScrollLockKey);
            rig.harness.input.Update();
            rig.Input();
            rig.harness.input.Release(krGameHUD::kScrollLockKey);
            rig.harness.input.Update();
            const krProperty& value = krVariables.Get(u"HUDEnabled");
            if (debug)
                EXPECT_EQ(value.GetValue().View(), expected);
            else
                EXPECT_FALSE(value.IsPresent());
        }
        krAppSettings::Global().debugMode = saved;
    }
}

TEST(krGameHUD, PushesOnceRemovesInOrderAndAResetKeepsTheOwnersMenus)
{
    HudRig rig;
    rig.PutMenu(u"One.krMenu", "a");
    auto a = Open(u"One.krMenu");
    auto b = Open(u"One.krMenu");
    auto c = Open(u"One.krMenu");
    for (krMenu* menu : {a.get(), a.get(), b.get(), c.get()})
        rig.hud.PushElement(menu);
    EXPECT_EQ(rig.hud.GetElements(), (std::vector<krMenu*>{a.get(), b.get(), c.get()}));
    // Pushing a menu already on the stack neither adds it again nor opens it a second time.
    EXPECT_EQ(rig.recorder.activations, 3) << "a second push neither adds nor opens";
    EXPECT_TRUE(a->enabled);
    rig.hud.RemoveElement(b.get());
    // Removing a menu that is not on the stack does nothing.
    rig.hud.RemoveElement(b.get());
    EXPECT_EQ(rig.hud.GetElements(), (std::vector<krMenu*>{a.get(), c.get()}));
    krSignalData reset{};
    krSendMessage<krGameReset>(rig.hud, reset);
    EXPECT_TRUE(rig.hud.GetElements().empty());
    rig.hud.RemoveElement(a.get());
    // Neither reset nor a removal of an absent menu disables a menu.
    EXPECT_TRUE(a->enabled) << "the menus stay their owners'";
}

TEST(krGameHUD, AMenuPushedOrRemovedWhileTheHudDrawsIsSafe)
{
    HudRig rig;
    rig.PutMenu(u"One.krMenu", "a");
    // These pushes pass a freshly made menu rather than a pointer the test keeps.
    rig.hud.PushElement(Open(u"One.krMenu"));
    rig.hud.PushElement(Open(u"One.krMenu"));
    // The menu being drawn pushes another and takes itself off, which ends it.
    int32_t pushes = 0;
    // Each frame the hook pushes a new menu and removes the front one. Removing the menu being
    // drawn ends that draw, so the hook runs once per frame: three frames give three pushes and
    // the stack stays at two.
    rig.recorder.duringRender = [&]
    {
        if (pushes++ >= 4) return;
        rig.hud.PushElement(Open(u"One.krMenu"));
        rig.hud.RemoveElement(rig.hud.GetElements().front());
    };
    for (int32_t frame = 0; frame < 3; ++frame)
    {
        rig.Step();
        rig.Render();
    }
    EXPECT_EQ(pushes, 3);
    EXPECT_EQ(rig.hud.GetElements().size(), 2u);
}

TEST(krGameHUD, TheNewestHudIsCurrentUntilItGoes)
{
    TestRunningGame first;
    TestRunningGame second;
    auto one = std::make_unique<krGameHUD>(first);
    {
        krGameHUD two(second);
        // The newest HUD built becomes Current.
        EXPECT_EQ(krGameHUD::Current, &two);
        one.reset();
        EXPECT_EQ(krGameHUD::Current, &two) << "the older HUD's end leaves the newer current";
        EXPECT_EQ(CurrentHUD(first), nullptr);
        EXPECT_EQ(CurrentHUD(second), &two);
    }
    // With no HUD left, Current is null.
    EXPECT_EQ(krGameHUD::Current, nullptr);
}

TEST(krGameHUD, PrintStackListsEachMenuAndItsElements)
{
    HudRig rig;
    const size_t before = rig.harness.console.Lines().size();
    rig.hud.PrintStack();
    // An empty stack prints nothing.
    EXPECT_EQ(rig.harness.console.Lines().size(), before);
    rig.PutMenu(u"HUD_Race.krMenu", "a");
    auto menu = Open(u"HUD_Race.krMenu");
    rig.hud.PushElement(menu.get());
    const size_t shown = rig.harness.console.Lines().size();
    rig.hud.PrintStack();
    const std::vector<std::u16string>& lines = rig.harness.console.Lines();
    EXPECT_EQ(std::vector<std::u16string>(lines.begin() + std::ptrdiff_t(shown), lines.end()),
              (std::vector<std::u16string>{u"HUD 0 = HUD_Race.krMenu", u"Menu\\HUD_Race.krMenu"}));
    rig.hud.RemoveElement(menu.get());
}

TEST(krGameHUD, RefreshReloadsEachMenuInPlaceKeepingItsKeys)
{
    HudRig rig;
    rig.PutMenu(u"One.krMenu", "before");
    auto menu = Open(u"One.krMenu");
    rig.hud.PushElement(menu.get());
    menu->GetRoot()->attributes.Set(krString(u"TextKey"), krString(u"80010"));
    rig.PutMenu(u"One.krMenu", "after");
    rig.hud.Refresh();
    // Refresh reloads the same menu object, so the pointer the owner holds stays valid.
    ASSERT_EQ(rig.hud.GetElements(), std::vector<krMenu*>{menu.get()}) << "owners keep a valid pointer";
    ASSERT_NE(menu->GetRoot(), nullptr);
    // The TextKey set before the refresh survives it, while ImageKey reads empty.
    EXPECT_EQ(menu->GetRoot()->attributes.Get(u"TextKey").GetValue().View(), u"80010");
    EXPECT_EQ(menu->GetRoot()->attributes.Get(u"ImageKey").GetValue().View(), u"");
    rig.Step();
    rig.Render();
    EXPECT_EQ(rig.recorder.drawn, std::vector<std::u16string>{u"after"});
    rig.hud.RemoveElement(menu.get());
}

} // namespace
