/*
 * Checks the vector, color and menu template script types: their arithmetic and printed text, the
 * argument errors for wrong operands, the template's fields, and that no value lets a script reach
 * or change its metatable.
 */
#include "tests/engine/app/scripttypes/krScriptTypesTestFixture.h"

namespace
{

TEST_F(ScriptTypesTest, VectorArithmeticAndText)
{
    // Components are stored as floats, so 0.1 prints as 0.10000000149012 and 3 / 7 as
    // 0.42857146263123.
    EXPECT_EQ(Run("local v = vector(1, 2, 3)\n"
                  "print(v * 2, v + vector(1, 1, 1), v - vector(1, 1, 1), -v, v / 2)\n"
                  "print(vector(0.5, 0, 0), vector(0.1, 0, 0), v:getx(), v:gety(), v:getz())\n"
                  "print(vector(3, 4, 0):magnitude(), vector(1, 1, 1):magnitude(), vector(3, 0, 0) / 7)\n"
                  "v:set(7, 8, 9) print(v)"),
              (Lines{u"(2, 4, 6)\t(2, 3, 4)\t(0, 1, 2)\t(-1, -2, -3)\t(0.5, 1, 1.5)",
                     u"(0.5, 0, 0)\t(0.10000000149012, 0, 0)\t1\t2\t3",
                     u"5\t1.7320507764816\t(0.42857146263123, 0, 0)", u"(7, 8, 9)"}));
}

TEST_F(ScriptTypesTest, ColorArithmeticAndChannels)
{
    // c * '2' takes the string as a number, and color * color multiplies channel by channel: 0.5 *
    // 2, 0.25 * 4, 1 * 0.5 and 0.75 * 2 give (1, 1, 0.5, 1.5).
    EXPECT_EQ(Run("local c = color(0.5, 0.25, 1, 0.75)\n"
                  "print(c * 2, c * '2', c * color(2, 4, 0.5, 2), c / 2)\n"
                  "print(c + c, c - color(0.5, 0.25, 0.5, 0.25))\n"
                  "local d = c:clone() d:setr(0) d:setg(0.5) d:setb(0.25) d:seta(1)\n"
                  "print(c, d, d:getr(), d:getg(), d:getb(), d:geta())\n"
                  "d:set(1, 2, 3, 4) print(d, color(3, 0, 0, 0) / 7)"),
              (Lines{u"(1, 0.5, 2, 1.5)\t(1, 0.5, 2, 1.5)\t(1, 1, 0.5, 1.5)\t(0.25, 0.125, 0.5, 0.375)",
                     u"(1, 0.5, 2, 1.5)\t(0, 0, 0.5, 0.5)",
                     u"(0.5, 0.25, 1, 0.75)\t(0, 0.5, 0.25, 1)\t0\t0.5\t0.25\t1",
                     u"(1, 2, 3, 4)\t(0.4285714328289, 0, 0, 0)"}));
}

TEST_F(ScriptTypesTest, WrongOperandsAreArgumentErrors)
{
    // __mul wants the vector or color as its first operand, so a number on the left fails as
    // argument 1. A vector takes only a number on the right, while the error for a color times a
    // table names ruvex.color.
    ExpectErrors({
        {"x = 2 * vector(1, 2, 3)",
         u"^6[string \"line\"]:1: bad argument #1 to '__mul' (ruvex.vector expected, got number)"},
        {"x = vector(1, 2, 3) * vector(1, 2, 3)",
         u"^6[string \"line\"]:1: bad argument #2 to '__mul' (number expected, got userdata)"},
        {"x = vector(1, 2)",
         u"^6[string \"line\"]:1: bad argument #3 to 'vector' (number expected, got no value)"},
        {"x = 2 * color(1, 2, 3, 4)",
         u"^6[string \"line\"]:1: bad argument #1 to '__mul' (ruvex.color expected, got number)"},
        {"x = color(1, 2, 3, 4) * {}",
         u"^6[string \"line\"]:1: bad argument #2 to '__mul' (ruvex.color expected, got table)"},
        {"x = color(1, 2, 3, 4).getr(vector(1, 2, 3))",
         u"^6[string \"line\"]:1: bad argument #1 to 'getr' (ruvex.color expected, got userdata)"},
    });
}

TEST_F(ScriptTypesTest, MenuTemplateFields)
{
    // x and y drop their fractions toward zero, so 12.9 gives 12 and -3.5 gives -3. After a direct
    // __gc call the value still answers, with an empty internal name.
    EXPECT_EQ(Run("local t = menutemplate()\n"
                  "print('[' .. tostring(t) .. ']', t:gettemplate() == '', t:getx(), t:gety())\n"
                  "t:settemplate('Row.krMenu') t:setx(12.9) t:sety(-3.5) t:setintname('caf\xC3\xA9')\n"
                  "t:settextkey('Key1')\n"
                  "print(t, t:gettemplate(), t:getx(), t:gety(), t:getintname(), t:gettextkey())\n"
                  "t:__gc() print('[' .. t:getintname() .. ']')"),
              (Lines{u"[]\ttrue\t0\t0", u"caf\u00E9\tRow.krMenu\t12\t-3\tcaf\u00E9\tKey1", u"[]"}));
}

// Scripts see each type's name where its metatable would be, and cannot reach
// or change the metatable by any way round.
TEST_F(ScriptTypesTest, MetatablesAreOutOfScriptsReach)
{
    // Indexing each value finds __gc but neither __index nor __metatable. getmenuitem gives a
    // value even for a name that matches no item.
    EXPECT_EQ(
        Run("for _, v in ipairs{vector(1, 2, 3), color(1, 1, 1, 1), menutemplate(), texture('A.tga'),\n"
            "                   getmenuitem('Nobody'), createhud('Main.krMenu')} do\n"
            "  local changed = pcall(function() getmetatable(v).__gc = nil end)\n"
            "  local mt = getmetatable(v)\n"
            "  print(mt, type(mt), v.__index, v.__metatable, changed, v.__gc ~= nil)\n"
            "end"),
        (Lines{u"ruvex.vector\tstring\tnil\tnil\tfalse\ttrue", u"ruvex.color\tstring\tnil\tnil\tfalse\ttrue",
               u"ruvex.menutemplate\tstring\tnil\tnil\tfalse\ttrue",
               u"ruvex.texture\tstring\tnil\tnil\tfalse\ttrue",
               u"ruvex.menuitem\tstring\tnil\tnil\tfalse\ttrue",
               u"ruvex.hud\tstring\tnil\tnil\tfalse\ttrue"}));
    // Methods and metamethods still work after the attempts.
    EXPECT_EQ(Run("print(vector(1, 2, 3) + vector(1, 1, 1), vector(3, 4, 0):magnitude())"),
              (Lines{u"(2, 3, 4)\t5"}));
}

} // namespace
