/*
 * Tests the Lua methods of menu items as scripts see them, on the fixture's tree under Root and
 * its HUD. Scripts reach items through getmenuitem, root, hud and createhud. A reference to an
 * item that never existed, or no longer does, answers with neutral values instead of raising
 * errors. Most tests compare the lines Run prints, then inspect the C++ items directly.
 */
#include "tests/engine/app/scripttypes/krMenuItemScriptTestFixture.h"

namespace
{

// Calls every method on i with good arguments and prints what the getters give.
constexpr char kProbe[] =
    "function probe(i)\n"
    "  local x, y = i:getpos() local w, h = i:getsize() local vw, vh = i:getvirtualrect()\n"
    "  local c = i:GetColor() local t = texture('P.tga')\n"
    "  i:setpos(1, 2) i:SetSize(3, 4) i:settext('t') i:AppendText('u') i:setimage(t)\n"
    "  i:setcolor(color(1, 1, 1, 1)) i:setcolorfade(1, 2) i:SetColorImmediate(color(1, 1, 1, 1))\n"
    "  i:SetAlpha(0.5) i:SetColorClamp(true) i:setitemcount(2, 'Row.krMenu') i:Clear()\n"
    "  i:delitem(0) i:DelItem(i) i:__gc()\n"
    "  print(x, y, w, h, vw, vh, '[' .. i:gettext() .. ']', c, '[' .. tostring(i:getimage()) .. ']',\n"
    "        i:getitemcount(), i:getitem(0):getpos(), i:getchild('Title'):getpos(),\n"
    "        i:additem('Row.krMenu'):GetItemCount())\n"
    "end";

// Counts the name pairs whose lower-case and capitalised spellings give the same function; all 20
// must match. getvirtualrect exists only in lower case, and SetAlpha and SetColorClamp only
// capitalised.
TEST_F(MenuItemScriptTest, BothSpellingsNameOneMethod)
{
    EXPECT_EQ(
        Run("local m = getmenuitem('Root') local same = 0\n"
            "for _, pair in ipairs{{'getpos', 'GetPos'}, {'setpos', 'SetPos'}, {'getsize', 'GetSize'},\n"
            "    {'setsize', 'SetSize'}, {'gettext', 'GetText'}, {'settext', 'SetText'},\n"
            "    {'appendtext', 'AppendText'}, {'getimage', 'GetImage'}, {'setimage', 'SetImage'},\n"
            "    {'getcolor', 'GetColor'}, {'setcolor', 'SetColor'}, {'setcolorfade', 'SetColorFade'},\n"
            "    {'setcolorimmediate', 'SetColorImmediate'}, {'getitemcount', 'GetItemCount'},\n"
            "    {'setitemcount', 'SetItemCount'}, {'clear', 'Clear'}, {'additem', 'AddItem'},\n"
            "    {'delitem', 'DelItem'}, {'getitem', 'GetItem'}, {'getchild', 'GetChild'}} do\n"
            "  if m[pair[1]] and m[pair[1]] == m[pair[2]] then same = same + 1 end\n"
            "end\n"
            "print(same, m.getvirtualrect ~= nil, m.GetVirtualRect, m.SetAlpha ~= nil, m.setalpha,\n"
            "      m.SetColorClamp ~= nil, m.setcolorclamp, m.__gc ~= nil)"),
        (Lines{u"20\ttrue\tnil\ttrue\tnil\ttrue\tnil\ttrue"}));
}

TEST_F(MenuItemScriptTest, AReferenceToNothingDoesNothing)
{
    // Inside print only the last call keeps both of getpos's values, so the neutral line has
    // thirteen fields: zeros, empty text and image, and a zero colour.
    Run(kProbe);
    const Lines neutral{u"0\t0\t0\t0\t0\t0\t[]\t(0, 0, 0, 0)\t[]\t0\t0\t0\t0"};
    EXPECT_EQ(Run("probe(getmenuitem('Nobody'))"), neutral);

    // An item that has been destroyed is the same as none, whoever destroyed it.
    EXPECT_EQ(Run("local box = root:getchild('Box') root:delitem(box) probe(box)"), neutral);
    // Destroying the HUD ends both a looked-up item and root, so each probe prints the neutral
    // line.
    EXPECT_EQ(Run("local title = getmenuitem('TITLE') hud:destroy() probe(title) probe(root)"),
              (Lines{neutral[0], neutral[0]}));
}

TEST_F(MenuItemScriptTest, PositionSizeAndVirtualRectFollowTheClass)
{
    // Plain ignores setsize and stays at 0 0, while Title and Box take their new sizes; setpos
    // keeps negatives and fractions.
    EXPECT_EQ(
        Run("local t, p, b = getmenuitem('Title'), root:getchild('Plain'), getmenuitem('Box')\n"
            "print(t:getpos()) print(t:getsize()) print(p:getpos()) print(p:getsize()) print(b:getsize())\n"
            "print(getmenuitem('List'):getpos())\n"
            "t:setsize(31.5, 11) p:setsize(9, 9) b:SetSize(41, 31) p:setpos(-1, 2.25)\n"
            "print(t:getsize()) print(p:getsize()) print(b:getsize()) print(p:GetPos())\n"
            "print(root:getvirtualrect()) print(t:getvirtualrect())"),
        (Lines{u"5\t6", u"30\t10", u"1\t2", u"0\t0", u"40\t30", u"0\t0", u"31.5\t11", u"0\t0", u"41\t31",
               u"-1\t2.25", u"52\t51", u"0\t0"}));
    // Children without a size count as points: Deep, Plain and Twin at x 7, 8 and 9.
    EXPECT_EQ(Run("print(getmenuitem('Box'):getvirtualrect())"), (Lines{u"2\t0"}));
}

TEST_F(MenuItemScriptTest, TextButtonsShowTheirKeysText)
{
    // On a text button, gettext keeps returning 'Title text' after settext. The shown text takes
    // the new text, appendtext's '!' and a trailing <br>. settext on the root panel leaves its
    // text empty.
    EXPECT_EQ(Run("local t = getmenuitem('Title')\n"
                  "print(t:gettext()) t:settext('caf\\195\\169') print(t:gettext()) t:appendtext('!')\n"
                  "root:settext('x') print('[' .. root:gettext() .. ']')"),
              (Lines{u"Title text", u"Title text", u"[]"}));
    EXPECT_EQ(Item<krTextButton>(u"Title").GetShownText().View(), u"caf\u00E9!<br>");
    EXPECT_TRUE(Item<krPanel>(u"Root").text.IsEmpty());
}

TEST_F(MenuItemScriptTest, ColoursOfButtons)
{
    // SetColorClamp(1) takes 1 as true, SetAlpha changes only the alpha that getcolor returns, and
    // List reports a zero colour.
    EXPECT_EQ(Run("local t = getmenuitem('Title')\n"
                  "t:setcolorfade(1.9, 0.5) t:setcolor(color(0.5, 0.25, 1, 1)) print(t:getcolor())\n"
                  "t:SetAlpha(0.75) t:SetColorClamp(1) print(t:getcolor(), getmenuitem('List'):getcolor())"),
              (Lines{u"(0.5, 0.25, 1, 1)", u"(0.5, 0.25, 1, 0.75)\t(0, 0, 0, 0)"}));
    krTextButton& title = Item<krTextButton>(u"Title");
    EXPECT_EQ(title.selectedColor.a, 0.75f);
    // The shown colour is left to fade toward the new one.
    EXPECT_EQ(title.currentColor.r, 1.0f);
    // setcolorfade(1.9, 0.5) stores mode 1 in both fade slots, with 1.9 cut to 1, and rate 0.5 in
    // both.
    EXPECT_EQ(std::make_tuple(title.fadeMode[0], title.fadeMode[1], title.fadeRate[0], title.fadeRate[1],
                              title.clampColor),
              std::make_tuple(1, 1, 0.5f, 0.5f, true));

    // Fade state is set by hand first. That lets the next line show setcolorimmediate clearing it
    // while setting color, selectedColor and currentColor at once; SetColorClamp with no argument
    // clears the clamp.
    title.resetColor = true;
    title.fadeClock = 3.0f;
    Run("getmenuitem('Title'):setcolorimmediate(color(0, 1, 0, 1)) getmenuitem('Title'):SetColorClamp()");
    EXPECT_EQ(
        std::make_tuple(title.color.g, title.selectedColor.g, title.currentColor.g, title.currentColor.r),
        std::make_tuple(1.0f, 1.0f, 1.0f, 0.0f));
    EXPECT_EQ(std::make_tuple(title.resetColor, title.fadeClock, title.clampColor),
              std::make_tuple(false, 0.0f, false));
}

TEST_F(MenuItemScriptTest, ImagesHoldReferencesOfTheirOwn)
{
    // Setting an image on Plain keeps nothing: its getimage still prints empty.
    EXPECT_EQ(Run("local icon = getmenuitem('Icon') a = texture('A.tga')\n"
                  "print('[' .. tostring(icon:getimage()) .. ']') icon:setimage(a) print(icon:getimage())\n"
                  "getmenuitem('Plain'):setimage(a) print('[' .. tostring(getmenuitem('Plain'):getimage()) "
                  ".. ']')"),
              (Lines{u"[]", u"A.tga", u"[]"}));
    // The cache, the script's value and the four images; a value got from getimage may not yet be collected.
    Run("collectgarbage()");
    ASSERT_EQ(video->GetTextures().size(), 1u);
    EXPECT_EQ(video->GetTextures()[0]->references, 6);

    // Replacing Icon's image moves the four image references from A to B, so A keeps 2 (the cache
    // and the global a) and B has 1 + 4 = 5.
    Run("getmenuitem('Icon'):setimage(texture('B.tga')) collectgarbage()");
    ASSERT_EQ(video->GetTextures().size(), 2u);
    EXPECT_EQ(video->GetTextures()[0]->references, 2);
    EXPECT_EQ(video->GetTextures()[1]->references, 5);
    // Destroying the button gives its references back.
    Run("root:delitem(getmenuitem('Icon'))");
    // Destroying Icon takes B from 5 to 1, the cache's reference.
    EXPECT_EQ(video->GetTextures()[1]->references, 1);
}

TEST_F(MenuItemScriptTest, ListsAreTrimmedFilledClearedAndIndexed)
{
    // Row.krMenu rows carry 'Row text'. Empty or missing menu files add nothing, so List stays at
    // 2. Indices out of range give the neutral item, and clear leaves zero items.
    EXPECT_EQ(
        Run("local box = getmenuitem('Box') local list = getmenuitem('List')\n"
            "print(box:getitemcount(), list:getitemcount(), root:getitemcount(), "
            "getmenuitem('Off'):getitemcount())\n"
            "box:setitemcount(5, 'Row.krMenu') print(box:getitemcount(), box:getitem(4):gettext())\n"
            "box:setitemcount(2, 'Row.krMenu') print(box:getitemcount(), getmenuitem('Twin'):getpos())\n"
            "list:setitemcount(4, 'Empty.krMenu') list:setitemcount(4, 'Missing.krMenu') "
            "print(list:getitemcount())\n"
            "print(list:additem('Row.krMenu'):gettext(), list:getitemcount(), list:getitem(2):gettext())\n"
            "print(getmenuitem('Plain'):additem('Row.krMenu'):getitemcount(), "
            "list:additem('Empty.krMenu'):getpos())\n"
            "print(list:getitem(-1):getpos(), list:getitem(3):getpos(), list:GetItem(0):getpos())\n"
            "list:clear() print(list:getitemcount(), getmenuitem('Row0'):getpos())"),
        (Lines{u"3\t2\t6\t0", u"5\tRow text", u"2\t12\t0", u"2", u"Row text\t3\tRow text", u"0\t0\t0",
               u"0\t0\t0\t0", u"0\t0\t0"}));
    // Trimming took the box's Twin; the name finds the offset's Twin, which was filed last.
    EXPECT_EQ(Names(Item<krPanel>(u"Box").children), (std::vector<std::u16string>{u"Deep", u"Plain"}));
    // Trimming leaves the surviving children's parent pointing at the box.
    EXPECT_EQ(Item<krPanel>(u"Box").children[1]->parent, &Item<krPanel>(u"Box"));
}

TEST_F(MenuItemScriptTest, DelitemTakesAnIndexOrAChildReference)
{
    Run("box = getmenuitem('Box') list = getmenuitem('List')\n"
        "box:delitem(-1) box:delitem(3) box:delitem('5') list:delitem(1.7) list:delitem(2)\n"
        "box:delitem(getmenuitem('Inner')) list:delitem(getmenuitem('Row0')) box:delitem(0)");
    EXPECT_EQ(Names(Item<krPanel>(u"Box").children), (std::vector<std::u16string>{u"Plain", u"Twin"}));
    EXPECT_EQ(Names(Item<krMultiList>(u"List").panel.children), (std::vector<std::u16string>{u"Row0"}));
    // The deleted Deep no longer resolves from C++, and getmenuitem on its name yields the neutral
    // item, printing 0.
    EXPECT_EQ(krGameMenuItem::FindByIntName(krString(u"Deep")), nullptr);
    EXPECT_EQ(Run("print(getmenuitem('Deep'):getitemcount())"), (Lines{u"0"}));
}

TEST_F(MenuItemScriptTest, GetchildSearchesDirectChildrenFirstThenEachSubtreeInOrder)
{
    // Names match without regard to case, direct children are searched before deeper ones, and a
    // missing name yields position 0. The parentheses in x keep one value per call.
    EXPECT_EQ(Run("local function x(name) return (root:getchild(name):getpos()) end\n"
                  "print(x('title'), x('PLAIN'), x('Deep'), x('Twin'), x('Inner'), x('Row0'), x('Nobody'))\n"
                  "print(getmenuitem('Off'):getchild('twin'):getpos(), "
                  "getmenuitem('List'):getchild('Row0'):getpos())"),
              (Lines{u"5\t1\t7\t9\t11\t0\t0", u"12\t0\t0"}));
}

TEST_F(MenuItemScriptTest, HudMenusEndWithTheirValueOrTheirHud)
{
    // Pop holds two image buttons; Push takes the name with or without the .krMenu extension, each
    // call adding a menu to the same stack.
    files.Put(u"Menu\\Pop.krMenu", "<Menu><krImageButton><Ref IntName=\"PopA\"/></krImageButton>"
                                   "<krImageButton><Ref IntName=\"PopB\"/></krImageButton></Menu>");
    EXPECT_EQ(Run("p = hud:Push('Pop') print(p:getcolor(), hud:Push('Pop.krMenu'):getitemcount(), "
                  "#tostring(p) > 0)"),
              (Lines{u"(1, 1, 1, 1)\t0\ttrue"}));
    ASSERT_EQ(hud->GetElements().size(), 1u);
    EXPECT_EQ(hud->GetElements()[0]->stack.size(), 3u); // the root, then both pushed

    // After hud:Destroy the C++ HUD still holds one element, yet hud, root and p all read as
    // empty, while the second HUD's root lists 5 items.
    Run("second = createhud('Main.krMenu') hud:Destroy()");
    ASSERT_EQ(hud->GetElements().size(), 1u);
    EXPECT_EQ(Run("print(hud:GetRootPanel():getitemcount(), root:getitemcount(), p:getpos(),\n"
                  "      hud:Push('Pop'):getitemcount(), second:GetRootPanel():getitemcount())"),
              (Lines{u"0\t0\t0\t0\t5"})); // the second's root lacks what the fixture added

    // A value that is collected takes its menu off the HUD; the HUD ending first leaves the values harmless.
    Run("third = createhud('Main.krMenu') third = nil collectgarbage()");
    EXPECT_EQ(hud->GetElements().size(), 1u);
    // After hud.reset(), second reads as empty, destroying and collecting it raises nothing, and
    // createhud returns a menu whose root has no items.
    hud.reset();
    EXPECT_EQ(
        Run("print(second:GetRootPanel():getitemcount()) second:destroy() second = nil collectgarbage()\n"
            "print(createhud('Main.krMenu'):GetRootPanel():getitemcount())"),
        (Lines{u"0", u"0"}));
}

TEST_F(MenuItemScriptTest, ScriptsAddToTheirOwnGamesHudAndTheirValuesLeaveTheHudTheyWereOn)
{
    const size_t shown = hud->GetElements().size();
    TestRunningGame next;
    krGameHUD nextHud{next};
    nextHud.MakeCurrent(next.lookups);
    // The fixture's game is bound, so mine goes on hud.
    Run("mine = createhud('Main.krMenu')");
    ASSERT_EQ(hud->GetElements().size(), shown + 1);
    // The house binds its next game: the scripts' menus go on that game's HUD.
    BindScriptGame(host.GetState(), &next);
    Run("theirs = createhud('Main.krMenu')");
    EXPECT_EQ(hud->GetElements().size(), shown + 1);
    ASSERT_EQ(nextHud.GetElements().size(), 1u);
    // A value remembers the HUD it was put on, so destroying mine removes from hud even though
    // next is bound now.
    Run("mine:destroy()");
    EXPECT_EQ(hud->GetElements().size(), shown) << "off the HUD it was put on";
    EXPECT_EQ(nextHud.GetElements().size(), 1u);
    // Without a game there is no HUD to add to.
    BindScriptGame(host.GetState(), nullptr);
    // With no game bound, createhud adds to neither HUD, and destroying theirs still takes it off
    // nextHud.
    Run("none = createhud('Main.krMenu') theirs:destroy()");
    EXPECT_EQ(hud->GetElements().size(), shown);
    EXPECT_TRUE(nextHud.GetElements().empty());
    // Restores the fixture's game binding.
    BindScriptGame(host.GetState(), &game);
}

TEST_F(MenuItemScriptTest, AMenuItsOwnerKeepsIsShownOnceAndOutlivesItsRemoval)
{
    // Pushing the same menu twice adds it once, at the end; removing it twice removes it once, and
    // the menu, owned here, stays usable.
    krMenu kept(krString(u"Main.krMenu"), false, false);
    const size_t shown = hud->GetElements().size();
    hud->PushElement(&kept);
    hud->PushElement(&kept);
    ASSERT_EQ(hud->GetElements().size(), shown + 1);
    EXPECT_EQ(hud->GetElements().back(), &kept);
    hud->RemoveElement(&kept);
    hud->RemoveElement(&kept);
    EXPECT_EQ(hud->GetElements().size(), shown);
    EXPECT_EQ(kept.alpha, 1.0f);
    kept.active = true;
    kept.Deactivate();
    EXPECT_FALSE(kept.active);
}

TEST_F(MenuItemScriptTest, ArgumentsAreChecked)
{
    // Each call must fail with exactly this message; type errors name ruvex.menuitem and
    // ruvex.color as the expected types.
    ExpectErrors({
        {"root.getpos(5)",
         u"^6[string \"line\"]:1: bad argument #1 to 'getpos' (ruvex.menuitem expected, got number)"},
        {"root:setitemcount(2)",
         u"^6[string \"line\"]:1: bad argument #2 to 'setitemcount' (string expected, got no value)"},
        {"getmenuitem('Nobody'):additem()",
         u"^6[string \"line\"]:1: bad argument #1 to 'additem' (string expected, got no value)"},
        {"root:setpos(1, 'x')",
         u"^6[string \"line\"]:1: bad argument #2 to 'setpos' (number expected, got string)"},
        {"root:setcolor(vector(1, 2, 3))",
         u"^6[string \"line\"]:1: bad argument #1 to 'setcolor' (ruvex.color expected, got userdata)"},
        {"root:delitem({})",
         u"^6[string \"line\"]:1: bad argument #1 to 'delitem' (ruvex.menuitem expected, got table)"},
        {"getmenuitem()",
         u"^6[string \"line\"]:1: bad argument #1 to 'getmenuitem' (string expected, got no value)"},
    });
    // Root still has its six children, so no failed call changed the tree.
    EXPECT_EQ(Item<krPanel>(u"Root").children.size(), 6u);
}

} // namespace
