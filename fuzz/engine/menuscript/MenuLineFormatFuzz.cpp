// A menu function's script line from any format, name, value and frame time:
// the line is the same each time it is made, a format without conversions
// comes through unchanged, a line grows by at most the escaped name and two
// numbers, and the name, filled into a quoted string of either kind, reaches
// the script host as exactly that string and nothing else.
#include "engine/app/lua/krLuaHost.h"
#include "engine/menuscript/krMenuScriptLine.h"
#include "fuzz/engine/menuscript/MenuLineFormat.h"
#include "fuzz/support/FuzzCheck.h"

#include <string>
#include <string_view>

namespace
{

// Longer than any number a conversion of three-digit width and precision prints.
constexpr size_t kLongestNumber = 1400;

krLuaHost& ScriptHost()
{
    static auto& host = *new krLuaHost(size_t(4) << 20);
    return host;
}

// What the script host makes of the line: the one string it returns, or
// "<error>" when it returns anything else.
std::string ScriptResult(const krString& line)
{
    krLuaHost& host = ScriptHost();
    lua_State* state = host.GetState();
    lua_settop(state, 0);
    host.RunString(1, line);
    size_t length = 0;
    const char* text = lua_gettop(state) == 1 && lua_type(state, 1) == LUA_TSTRING
                           ? lua_tolstring(state, 1, &length)
                           : nullptr;
    std::string result = text != nullptr ? std::string(text, length) : std::string("<error>");
    lua_settop(state, 0);
    return result;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::MenuLineInput input =
        fuzz::ReadMenuLineInput(std::string_view(reinterpret_cast<const char*>(data), size));
    const krString format = krString::FromUtf8Bytes(input.format.data(), input.format.size());
    const krString name = krString::FromUtf8Bytes(input.name.data(), input.name.size());

    const krString line = FillMenuLine(format, {name, input.value, input.frameTime});
    FUZZ_CHECK(line.View() == FillMenuLine(format, {name, input.value, input.frameTime}).View());
    if (format.View().find(u'%') == std::u16string_view::npos) FUZZ_CHECK(line.View() == format.View());
    const size_t escapedName = EscapeMenuLineName(name).View().size();
    FUZZ_CHECK(line.View().size() <= format.View().size() + escapedName + 2 * kLongestNumber);

    const std::string expected = name.ToUtf8();
    FUZZ_CHECK(ScriptResult(FillMenuLine(krString(u"return '%ls'"), {name})) == expected);
    FUZZ_CHECK(ScriptResult(FillMenuLine(krString(u"return \"%s\""), {name})) == expected);
    return 0;
}
