// The command line on fuzz-made lines: its tokens joined with single spaces
// give the line back and none holds a space; every name=value token leaves its
// variable holding the value of the last token of that name (letter case
// aside: a stored value keeps its case against the same text in another), and
// the switches run. The script pool size read from the variables is always
// one the pool can be made with.
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/program/krCommandLine.h"
#include "engine/core/config/krVariables.h"
#include "engine/vscript/krMemoryPool.h"
#include "fuzz/support/FuzzCheck.h"

#include <map>

namespace
{

// Every run starts from the variables the program starts with.
void ResetVariables()
{
    static const krPropertyTable initial = krVariables;
    krVariables = initial;
}

std::map<krString, krString, krStringLess> LastValues(const krStringArray& tokens)
{
    std::map<krString, krString, krStringLess> values;
    for (const krString& token : tokens)
    {
        const std::u16string_view text = token.View();
        const size_t equals = text.find(u'=');
        if (equals != text.npos)
            values.insert_or_assign(krString(text.substr(0, equals)), krString(text.substr(equals + 1)));
    }
    return values;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ResetVariables();
    const krString line = krString::FromUtf8Bytes(reinterpret_cast<const char*>(data), size);
    const krStringArray tokens = SplitCommandLine(line);

    std::u16string joined;
    for (const krString& token : tokens)
    {
        FUZZ_CHECK(token.View().find(u' ') == std::u16string_view::npos);
        if (&token != &tokens.front()) joined += u' ';
        joined += token.View();
    }
    FUZZ_CHECK(joined == line.View());

    SetCommandLineVariables(tokens);
    for (const auto& [name, value] : LastValues(tokens))
    {
        const krProperty& variable = krVariables.GetByName(name);
        FUZZ_CHECK(variable.IsPresent());
        // The one variable whose value is filtered: a folder ending in its separator.
        if (!name.EqualsW(u"WritePath")) FUZZ_CHECK(variable.GetValue().Equals(value));
    }

    const size_t poolSize = GetLuaPoolSize();
    FUZZ_CHECK(poolSize >= krLuaHost::kMinPoolSize && poolSize <= krPoolLayout::kMaxPoolSize);

    // Not the switch that changes the working folder: the fuzzer keeps its files by relative paths.
    krStringArray switches;
    for (const krString& token : tokens)
        if (!token.StartsWithW(u"ForcePath=1")) switches.push_back(token);
    // No service runs the program body in the harness.
    FUZZ_CHECK(HandleCommandLine(switches));
    SetOutputFiles(false);
    return 0;
}
