/*
 * Implements ruvex.color as a script block that holds a krColor by value. The global color(r, g,
 * b, a) and each arithmetic operator push new blocks through PushScriptColor. set and setr through
 * seta change a block in place, so every script variable holding that block sees the change; clone
 * gives a separate copy. Channels are reached through a table of member pointers numbered 0 to 3.
 */
#include "engine/app/scripttypes/krScriptColorType.h"

#include "engine/app/scripttypes/krScriptType.h"

// Named: every script type has its Construct, Collect and kMethods, and a unity
// build compiles several of them together.
namespace krColorScript
{

// The order fixes the numbers used by CheckChannels, SetChannel and GetChannel: 0 is red, 1 green,
// 2 blue and 3 alpha.
constexpr float krColor::*kChannels[] = {&krColor::r, &krColor::g, &krColor::b, &krColor::a};

// Reads four floats from stack slots first through first+3. color(1, 0.5, 0, 1) reads slots 1 to
// 4, and set reads slots 2 to 5.
krColor CheckChannels(lua_State* state, int first)
{
    krColor color;
    for (int i = 0; i < 4; ++i)
        color.*kChannels[i] = CheckScriptFloat(state, first + i);
    return color;
}

int Construct(lua_State* state)
{
    const krColor color = CheckChannels(state, 1);
    PushScriptColor(state, color);
    return 1;
}

int Collect(lua_State* state)
{
    // Only validates the argument; krColor holds no resources.
    CheckScriptColor(state, 1);
    return 0;
}

int ToString(lua_State* state)
{
    const krColor& c = *CheckScriptColor(state, 1);
    // Channels are widened to lua_Number to match the %f format.
    lua_pushfstring(state, "(%f, %f, %f, %f)", lua_Number(c.r), lua_Number(c.g), lua_Number(c.b),
                    lua_Number(c.a));
    return 1;
}

int Set(lua_State* state)
{
    krColor* color = CheckScriptColor(state, 1);
    *color = CheckChannels(state, 2);
    return 0;
}

template <int channel> int SetChannel(lua_State* state)
{
    krColor* color = CheckScriptColor(state, 1);
    color->*kChannels[channel] = CheckScriptFloat(state, 2);
    return 0;
}

template <int channel> int GetChannel(lua_State* state)
{
    lua_pushnumber(state, CheckScriptColor(state, 1)->*kChannels[channel]);
    return 1;
}

int Clone(lua_State* state)
{
    // Copied into a new block, so a later set on either colour leaves the other alone.
    const krColor color = *CheckScriptColor(state, 1);
    PushScriptColor(state, color);
    return 1;
}

template <class Combine> krColor Channelwise(const krColor& a, const krColor& b, Combine combine)
{
    return {combine(a.r, b.r), combine(a.g, b.g), combine(a.b, b.b), combine(a.a, b.a)};
}

template <class Combine> int CombineColors(lua_State* state, Combine combine)
{
    // Both colours must be blocks; a number on either side raises the argument error.
    const krColor& a = *CheckScriptColor(state, 1);
    const krColor& b = *CheckScriptColor(state, 2);
    PushScriptColor(state, Channelwise(a, b, combine));
    return 1;
}

int Add(lua_State* state)
{
    return CombineColors(state, [](float a, float b) { return a + b; });
}

int Subtract(lua_State* state)
{
    return CombineColors(state, [](float a, float b) { return a - b; });
}

// By a number (a numeric string counts), or channel by channel by a colour.
int Multiply(lua_State* state)
{
    const krColor& color = *CheckScriptColor(state, 1);
    // Numeric strings also pass lua_isnumber, so c * "2" scales. Anything else must be a colour.
    // (0.2, 0.4, 0.6, 1) * 2 gives (0.4, 0.8, 1.2, 2): alpha is scaled too and nothing is clamped.
    if (!lua_isnumber(state, 2)) return CombineColors(state, [](float a, float b) { return a * b; });
    const float factor = float(lua_tonumber(state, 2));
    // The colour is passed twice only to fit Channelwise; the second value is ignored.
    PushScriptColor(state, Channelwise(color, color, [factor](float a, float) { return a * factor; }));
    return 1;
}

int Divide(lua_State* state)
{
    const krColor& color = *CheckScriptColor(state, 1);
    // Unlike __mul, only a number divides. A divisor of 0 follows float rules, so 1/0 gives
    // infinity and 0/0 NaN.
    const float divisor = CheckScriptFloat(state, 2);
    PushScriptColor(state, Channelwise(color, color, [divisor](float a, float) { return a / divisor; }));
    return 1;
}

// The __add, __sub, __mul and __div metamethods route script operators here. Each expects the
// colour as the left operand, because argument 1 is checked as a colour.
constexpr krScriptCommand kMethods[] = {
    {"__gc", &Collect},       {"__tostring", &ToString}, {"set", &Set},
    {"setr", &SetChannel<0>}, {"setg", &SetChannel<1>},  {"setb", &SetChannel<2>},
    {"seta", &SetChannel<3>}, {"getr", &GetChannel<0>},  {"getg", &GetChannel<1>},
    {"getb", &GetChannel<2>}, {"geta", &GetChannel<3>},  {"clone", &Clone},
    {"__add", &Add},          {"__sub", &Subtract},      {"__mul", &Multiply},
    {"__div", &Divide},
};

} // namespace krColorScript

void RegisterColorType(krLuaHost& host)
{
    RegisterScriptType(host, kScriptColorType, "color", krColorScript::kMethods, &krColorScript::Construct);
}

krColor* PushScriptColor(lua_State* state, const krColor& color)
{
    // The block is allocated uninitialised by type and then filled by assignment.
    krColor* block = NewScriptBlock<krColor>(state, kScriptColorType);
    *block = color;
    return block;
}

krColor* CheckScriptColor(lua_State* state, int index)
{
    return CheckScriptBlock<krColor>(state, index, kScriptColorType);
}
