/*
 * Checks krCreateHUD, a mission node that builds its menu at pre-cache and, when fired, puts it on
 * its game's current HUD with a time of show plus fade. Each update counts that time down. When
 * less than the fade is left it asks the menu to close, and at zero, or when the menu's stack
 * empties, it takes the menu off the HUD and fires its links with its own id. HudRig wires one
 * node to a relay link and drives it through pre-cache, firing, updates and signals; a firing
 * without a pre-cache shows nothing.
 */
#include "game/missions/events/krCreateHUD.h"

#include "engine/app/lua/krLuaHost.h"
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFile.h"
#include "engine/menu/krMenuMessages.h"
#include "game/hud/krGameHUD.h"
#include "tests/game/missions/krMissionTestKinds.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krMenuTestVideo.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mission/DumpBuilder.h"

#include <gtest/gtest.h>

#include <utility>

namespace
{

using mission::DumpBuilder;

// The smallest menu text the tests need: one dialog page.
constexpr const char* kOneHudPage = "<krDialog/>";

// A HUD node with a menu file that has one page, shown on the HUD.
struct HudRig : MissionRig
{
    HudRig()
    {
        // The rig's HUD is made current for its game first, so that a firing finds it.
        hud.MakeCurrent(game.lookups);
        files.Put(u"Menu\\HUD.krMenu", kOneHudPage);
        node = Add<krCreateHUD>();
        next = Add<TestRelay>();
        // The relay is the node's only link, and its heard list records each firing of the links.
        next->enabled = 0;
        node->links = {next->GetEntityId()};
    }
    // Menus cached during a test are cleared so the next rig reads afresh.
    ~HudRig() { ClearMenuCache(); }
    void PreCache()
    {
        uint8_t unused = 0;
        krSendMessage<krTriggerPreCache>(*node, unused);
    }
    void Fire()
    {
        int32_t instigator = 5;
        krSendMessage<krTriggerMessage>(*node, instigator);
    }
    void Update(float dt)
    {
        krUpdateData step{};
        step.stepTime = dt;
        krSendMessage<krUpdate>(*node, step);
    }
    template <class M> void Signal()
    {
        typename M::Payload unused{};
        krSendMessage<M>(*node, unused);
    }
    bool OnHud(const krMenu* menu) const
    {
        return std::find(hud.GetElements().begin(), hud.GetElements().end(), menu) != hud.GetElements().end();
    }
    // Updates until the show is over: the update of the close and of the end.
    std::pair<int32_t, int32_t> RunShow(float dt, int32_t limit)
    {
        krMenu* menu = node->GetMenu();
        int32_t closed = 0;
        for (int32_t update = 1; update <= limit; ++update)
        {
            Update(dt);
            if (!closed && !menu->active) closed = update;
            if (!OnHud(menu)) return {closed, update};
        }
        return {closed, 0};
    }

    MenuTestVideo video;
    MemoryFileSystem files;
    krGameHUD hud{game};
    krCreateHUD* node;
    TestRelay* next;
};

TEST(krCreateHUD, TheMenuIsAskedToCloseOnceAndTakenOffWhenTheTimeIsUp)
{
    struct Case
    {
        float show, fade, dt;
        int32_t closeAt, endAt;
    };
    // fade 0 with a step of 0.5 reaches exactly 0: no close, only the removal.
    for (const Case c :
         {Case{10, 1, 0.5f, 21, 22}, Case{10, 0, 0.5f, 0, 20}, Case{10, 1, 1.0f / 60.0f, 600, 660}})
    {
        // With show 10 and fade 1, a firing leaves 11. Twenty steps of 0.5 leave exactly 1, the
        // fade, so the close waits for update 21 (0.5 left), and update 22 reaches 0 and removes
        // the menu. With steps of 1/60 the same come at 600 and 660.
        HudRig rig;
        rig.node->showTime = c.show;
        rig.node->fadeTime = c.fade;
        rig.PreCache();
        rig.Fire();
        krMenu* menu = rig.node->GetMenu();
        ASSERT_TRUE(rig.OnHud(menu));
        EXPECT_TRUE(menu->active) << "the HUD opens what it is given";
        EXPECT_TRUE(menu->enabled);
        EXPECT_EQ(rig.RunShow(c.dt, 2000), std::make_pair(c.closeAt, c.endAt)) << c.fade << " " << c.dt;
        // The links fire once, at the end, with the node's id, and the time rests at 0.
        EXPECT_EQ(rig.next->heard, std::vector<int32_t>{rig.node->GetEntityId()});
        EXPECT_EQ(rig.node->timeLeft, 0.0f);
        EXPECT_EQ(rig.node->GetMenu(), menu) << "the node keeps its menu for the next show";
    }
}

TEST(krCreateHUD, AMenuThatClosesItselfOrAResetEndsTheShowEarly)
{
    HudRig rig;
    rig.PreCache();
    rig.Fire();
    rig.Update(0.5f);
    // The stack is saved, then emptied to play a menu that closed itself. The next update ends the
    // show and fires the links, and the stack is then restored for the shows that follow.
    const krMenuElementStack shown = rig.node->GetMenu()->stack;
    rig.node->GetMenu()->stack.clear();
    rig.Update(0.5f);
    EXPECT_FALSE(rig.OnHud(rig.node->GetMenu()));
    EXPECT_EQ(rig.next->heard.size(), 1u);
    rig.node->GetMenu()->stack = shown;

    // A reset cuts the show to its fade: the next update closes.
    rig.Fire();
    rig.Update(0.5f);
    rig.Signal<krTriggerReset>();
    // After one update 10.5 was left, and the reset cuts that to the fade, 1.0.
    EXPECT_EQ(rig.node->timeLeft, 1.0f);
    rig.Update(0.5f);
    EXPECT_FALSE(rig.node->GetMenu()->active);
    // The menu is already inactive at RunShow's first update, and that update spends the last 0.5,
    // so both results are 1.
    EXPECT_EQ(rig.RunShow(0.5f, 10), std::make_pair(1, 1));

    // Without a fade the reset leaves no time: the show ends at the next
    // update instead of leaving the menu on the HUD for good.
    rig.node->fadeTime = 0.0f;
    rig.Fire();
    rig.Signal<krTriggerReset>();
    EXPECT_EQ(rig.RunShow(0.5f, 3).second, 1);
    // A negative show time with no fade also ends at the next update.
    rig.node->showTime = -1.0f;
    rig.Fire();
    EXPECT_EQ(rig.RunShow(0.5f, 3).second, 1);
    // Four ends so far: the emptied stack, the reset with a fade, the reset without one, and the
    // negative show.
    EXPECT_EQ(rig.next->heard.size(), 4u);

    // Not showing, a reset keeps it idle.
    rig.Signal<krTriggerReset>();
    rig.Update(0.5f);
    EXPECT_EQ(rig.next->heard.size(), 4u);
}

TEST(krCreateHUD, FiringAgainRestartsTheTimeWithOneEntryOnTheHud)
{
    HudRig rig;
    rig.PreCache();
    rig.Fire();
    for (int32_t i = 0; i < 10; ++i)
        rig.Update(0.5f);
    rig.Fire();
    EXPECT_EQ(rig.hud.GetElements().size(), 1u);
    // Five seconds in, the second firing puts the time back to 11 and adds no second entry, so 22
    // more updates of 0.5 end it.
    EXPECT_EQ(rig.node->timeLeft, 11.0f);
    EXPECT_EQ(rig.RunShow(0.5f, 100).second, 22);
    EXPECT_TRUE(rig.hud.GetElements().empty());

    // Without a menu (no pre-cache) a firing only replicates.
    HudRig bare;
    bare.Fire();
    // With no menu the time stays 0, so no show starts.
    EXPECT_EQ(bare.node->timeLeft, 0.0f);
    EXPECT_TRUE(bare.hud.GetElements().empty());
}

TEST(krCreateHUD, EachGameShowsItsNodesOnItsOwnHud)
{
    HudRig mine;
    HudRig theirs;
    mine.PreCache();
    theirs.PreCache();
    mine.Fire();
    // Each rig has its own game and HUD, and a firing reaches only its own.
    EXPECT_EQ(mine.hud.GetElements(), std::vector<krMenu*>{mine.node->GetMenu()});
    EXPECT_TRUE(theirs.hud.GetElements().empty());
    theirs.Fire();
    EXPECT_EQ(theirs.hud.GetElements(), std::vector<krMenu*>{theirs.node->GetMenu()});
    EXPECT_EQ(mine.hud.GetElements().size(), 1u);

    // A HUD that goes leaves its game without one; the other keeps its own.
    {
        krGameHUD brief{mine.game};
        brief.MakeCurrent(mine.game.lookups);
        EXPECT_EQ(CurrentHUD(mine.game), &brief);
    }
    EXPECT_EQ(CurrentHUD(mine.game), nullptr);
    EXPECT_EQ(CurrentHUD(theirs.game), &theirs.hud);
    mine.Fire();
    EXPECT_EQ(CurrentHUD(NoRunningGame()), nullptr);
}

TEST(krCreateHUD, AGameResetDropsOnlyACachedMenu)
{
    for (const uint8_t cached : {0, 1})
    {
        HudRig rig;
        rig.node->cacheMenu = cached;
        rig.PreCache();
        // A cached menu shares its objects with the next read through the cache.
        EXPECT_EQ(PreloadMenuFile(krString(u"HUD.krMenu"), true, nullptr).get() ==
                      rig.node->GetMenu()->GetRoot(),
                  cached != 0);
        rig.Fire();
        rig.Update(0.5f);
        // The game reset keeps the 10.5 left but drops a cached menu, taking it off the HUD; an
        // uncached menu stays shown.
        rig.Signal<krGameReset>();
        EXPECT_EQ(rig.node->timeLeft, 10.5f) << "the time is left alone";
        EXPECT_EQ(rig.node->GetMenu() == nullptr, cached != 0);
        EXPECT_EQ(rig.hud.GetElements().size(), cached ? 0u : 1u);
        rig.Update(0.5f);
        // One more update fires no links in either case.
        EXPECT_TRUE(rig.next->heard.empty());
    }
}

TEST(krCreateHUD, APreCacheBuildsTheMenuAfreshWithTheKeysOnItsRoot)
{
    HudRig rig;
    rig.node->textKey = krString(u"Lap");
    rig.PreCache();
    krMenu* first = rig.node->GetMenu();
    ASSERT_NE(first->GetRoot(), nullptr);
    // The node's keys are written onto the root's attributes, and an image key that was never set
    // reads 0.
    krPropertyTable* attributes = &first->GetRoot()->attributes;
    EXPECT_TRUE(attributes->Get(u"TextKey").GetValue().EqualsW(u"Lap"));
    EXPECT_TRUE(attributes->Get(u"ImageKey").GetValue().EqualsW(u"0"));

    // A second pre-cache takes the shown menu off the HUD before it goes.
    rig.Fire();
    // A second pre-cache takes the shown menu off the HUD and builds a new one, which the next
    // firing shows.
    rig.PreCache();
    EXPECT_NE(rig.node->GetMenu(), nullptr);
    EXPECT_TRUE(rig.hud.GetElements().empty());
    rig.Fire();
    EXPECT_EQ(rig.hud.GetElements(), std::vector<krMenu*>{rig.node->GetMenu()});

    // The node takes its menu off the HUD when it goes.
    rig.scene.DeleteEntityById(rig.node->GetEntityId(), false);
    EXPECT_TRUE(rig.hud.GetElements().empty());
}

TEST(krCreateHUD, AMissingMenuFileLeavesTheHudAtTheNextUpdate)
{
    HudRig rig;
    rig.node->menuFile = krString(u"Missing.krMenu");
    rig.PreCache();
    // A missing file still gives a menu, with no root and an empty stack. It is shown, and the
    // empty stack ends the show at the first update, firing the links.
    EXPECT_EQ(rig.node->GetMenu()->GetRoot(), nullptr);
    rig.Fire();
    EXPECT_TRUE(rig.OnHud(rig.node->GetMenu()));
    EXPECT_TRUE(rig.node->GetMenu()->stack.empty());
    rig.Update(0.5f);
    EXPECT_TRUE(rig.hud.GetElements().empty());
    EXPECT_EQ(rig.next->heard.size(), 1u);
}

TEST(krCreateHUD, ANameWithoutTheMenuExtensionIsAScriptExpression)
{
    // An 8 MiB Lua host takes the place of the global scriptHost for this test and is put back at
    // its end.
    krLuaHost host{size_t(8) << 20};
    krLuaHost* saved = std::exchange(scriptHost, &host);
    struct Case
    {
        const char16_t* menuFile;
        const char16_t* loaded;
        int errors;
    };
    // A name ending in .krMenu, in any letter case, is loaded as written; any other text is run as
    // a script. A string or number result becomes the name, while nil keeps the text as it was. A
    // failing script prints one ^6 line and also keeps its text, and every case must leave the Lua
    // stack as it found it.
    const Case cases[] = {
        {u"hud.KRMENU", u"hud.KRMENU", 0},
        {u"return 'Other' .. '.krMenu'", u"Other.krMenu", 0},
        {u"return 7", u"7", 0},
        {u"return nil", u"return nil", 0},
        {u"this is no script", u"this is no script", 1},
    };
    for (const Case& c : cases)
    {
        HudRig rig;
        rig.files.Put(u"Menu\\Other.krMenu", kOneHudPage);
        rig.node->menuFile = krString(c.menuFile);
        const int top = lua_gettop(host.GetState());
        ConsoleCapture console;
        rig.PreCache();
        EXPECT_TRUE(rig.node->GetMenu()->GetName().EqualsW(c.loaded)) << krString(c.loaded).ToUtf8();
        EXPECT_EQ(console.Count(u"^6"), c.errors) << krString(c.loaded).ToUtf8();
        EXPECT_EQ(lua_gettop(host.GetState()), top);
    }
    scriptHost = saved;
}

TEST(krCreateHUD, RecordsOfEveryLayout)
{
    HudRig rig;
    rig.node->menuFile = krString(u"Msg.krMenu");
    rig.node->showTime = 4.0f;
    rig.node->cacheMenu = 1;
    rig.node->imageKey = krString(u"Pic");
    DumpBuilder written;
    // A save at version 86 must match these bytes exactly: the file name, show, fade, cache byte,
    // text and image keys, then the words that follow.
    written.Header(86, 1).NewObject(0, krCreateHUD::ClassId).String(u"Msg.krMenu").Float(4).Float(1).Int8(1);
    written.String(u"0").String(u"Pic").Int32(0).Int32(0).Int32(0).Int32(0).Int32(1);
    written.NewObject(1, TestRelay::ClassId).BasePart(0);
    EXPECT_EQ(rig.Save({rig.node->GetEntityId()}), written.Bytes());

    struct Version
    {
        int32_t version;
        uint8_t cache;
        const char16_t* textKey;
    };
    // Older layouts: before 77, two int32 words follow the file name and are kept in legacyWords.
    // Version 67 adds the cache byte, which is 0 before it, and 77 replaces the words with the
    // text and image keys; the text key is 0 before 77.
    for (const Version v : {Version{66, 0, u"0"}, Version{76, 1, u"0"}, Version{77, 1, u"T"}})
    {
        DumpBuilder dump;
        dump.Header(v.version, 1).NewObject(0, krCreateHUD::ClassId).String(u"A.krMenu");
        if (v.version < 77) dump.Int32(8).Int32(9);
        dump.Float(2).Float(3);
        if (v.version >= 67) dump.Int8(1);
        if (v.version >= 77) dump.String(u"T").String(u"I");
        MissionRig reader;
        ASSERT_EQ(reader.Load(dump.BasePart(0).Bytes()).size(), 1u) << v.version;
        const auto* node = reader.Get<krCreateHUD>(0x10000);
        EXPECT_EQ(node->cacheMenu, v.cache) << v.version;
        EXPECT_TRUE(node->textKey.EqualsW(v.textKey)) << v.version;
        EXPECT_EQ(node->legacyWords[1], v.version < 77 ? 9 : 0);
        EXPECT_EQ(node->showTime, 2.0f);
        EXPECT_EQ(node->fadeTime, 3.0f);
        EXPECT_EQ(node->GetMenu(), nullptr) << "built at pre-cache only";
    }
}

} // namespace
