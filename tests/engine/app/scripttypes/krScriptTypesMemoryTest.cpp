#include "tests/engine/app/scripttypes/krMenuItemScriptTestFixture.h"

namespace
{

class ScriptTypesSmallPoolTest : public MenuItemScriptTest
{
protected:
    ScriptTypesSmallPoolTest() : MenuItemScriptTest(size_t(1) << 20) {}
};

// Every kind of value is made, in turn, until the pool runs out, so that each
// fails at some point of its making; once all are collected, no reference,
// menu or stream is left behind.
TEST_F(ScriptTypesSmallPoolTest, ValuesMadeUntilThePoolRunsOutLeaveNothingBehind)
{
    Run("collectgarbage('stop') local title = getmenuitem('Title')\n"
        "local function keep(value) hoard = {hoard, value} end\n"
        "local makers = {\n"
        "    function() local t = menutemplate() t:setintname(string.rep('n', 64)) keep(t) end,\n"
        "    function() keep(createhud('Main.krMenu')) end,\n"
        "    function() keep(texture('A.tga')) keep(texture(21, 8, 8)) end,\n"
        "    function() keep(CreateFile('Out.bin', 'Write')) end,\n"
        "    function() keep(title:gettext()) keep(title:getimage()) keep(vector(1, 2, 3) * 2) end,\n"
        "    function() keep(hud:Push('Row')) keep(getmenuitem('Box'):additem('Row.krMenu')) end}\n"
        "local made = true\n"
        "while made do\n"
        "  made = false\n"
        "  for _, make in ipairs(makers) do made = pcall(make) or made end\n"
        "end");
    EXPECT_GT(hud->GetElements().size(), 1u);
    EXPECT_GT(host.GetPoolUsedSize(), int(size_t(1) << 20) - 4096);

    lua_State* state = host.GetState();
    lua_pushnil(state);
    lua_setglobal(state, "hoard");
    lua_gc(state, LUA_GCRESTART, 0);
    lua_gc(state, LUA_GCCOLLECT, 0);
    EXPECT_EQ(hud->GetElements().size(), 1u);
    ASSERT_EQ(video->GetTextures().size(), 1u);
    EXPECT_EQ(video->GetTextures()[0]->references, 1);
}

} // namespace
