// Configuration text on fuzz-made files: property text whose "FILE" lines
// include the input's other files, then the table saved as "Config.cfg" and
// run back through the script host. The text reads at most the fixed number of
// included files and says so at most once, whatever they include; and running
// the saved file sets exactly the values that were saved, nothing else (as far
// as UTF-8 can carry them).
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/config/krVariables.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzText.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"

#include <algorithm>
#include <map>

namespace
{

using Values = std::map<krString, std::u16string, krStringLess>;

// The input's files; counts the ones opened.
class IncludedFiles : public MemoryFileSystem
{
public:
    std::unique_ptr<krReadStream> OpenRead(const krString& name) override
    {
        std::unique_ptr<krReadStream> stream = MemoryFileSystem::OpenRead(name);
        if (stream) ++opened;
        return stream;
    }
    int opened = 0;
};

// Where the host's var() puts what the saved file sets; a name set twice is a fault.
Values* readBack = nullptr;
bool setTwice = false;

int Var(lua_State* state)
{
    size_t nameLength = 0, valueLength = 0;
    const char* name = luaL_checklstring(state, 1, &nameLength);
    const char* value = luaL_checklstring(state, 2, &valueLength);
    const krString text = krString::FromUtf8Bytes(value, valueLength);
    setTwice |= !readBack->emplace(krString::FromUtf8Bytes(name, nameLength), text.View()).second;
    return 0;
}

// One host for every run: making one costs more than the text it runs.
struct ReadingHost
{
    ReadingHost() : host(size_t(4) << 20, &hub)
    {
        hub.AddSink(&errors);
        host.Register(&Var, "var");
    }
    krConsoleHub hub;
    RecordingSink errors;
    krLuaHost host;
};

// What "Config.cfg" holds of the table: every value that is set, under its name
// without leading spaces, the first of names equal but for letter case, and
// neither the write folder nor a secret.
Values SavedValues(const krPropertyTable& table)
{
    Values saved;
    for (const krProperty* record : table.GetRecords())
    {
        const krString name = record->GetName().TrimLeft();
        if (!record->IsPresent() || record->GetValue().IsEmpty() || name.EqualsW(u"WritePath") ||
            krIsSecretVariable(name))
            continue;
        saved.emplace(name, record->GetValue().View());
    }
    return saved;
}

// True when no surrogate stands alone: only such text survives UTF-8 as it is.
// (A lone CR skips the character after it, which may be half of a pair.)
bool IsWholeUtf16(std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i)
    {
        const bool high = text[i] >= 0xD800 && text[i] < 0xDC00, low = text[i] >= 0xDC00 && text[i] < 0xE000;
        if (low || (high && (i + 1 == text.size() || text[i + 1] < 0xDC00 || text[i + 1] >= 0xE000)))
            return false;
        i += high;
    }
    return true;
}

bool IsWholeUtf16(const krPropertyTable& table)
{
    const std::vector<const krProperty*> records = table.GetRecords();
    return std::all_of(records.begin(), records.end(),
                       [](const krProperty* record) {
                           return IsWholeUtf16(record->GetName().View()) &&
                                  IsWholeUtf16(record->GetValue().View());
                       });
}

void CheckSavedTable(const krPropertyTable& table)
{
    static ReadingHost reader;
    FUZZ_CHECK(table.SaveVars(krString(u"Config.cfg")));
    Values values;
    readBack = &values;
    setTwice = false;
    reader.host.RunFile(krString(u"Config.cfg"));
    FUZZ_CHECK(reader.errors.lines.empty());
    // Keep the host's pool from filling with what earlier runs left.
    lua_gc(reader.host.GetState(), LUA_GCCOLLECT, 0);
    // A lone surrogate comes back as U+FFFD, so two names may come back as one.
    if (!IsWholeUtf16(table)) return;
    FUZZ_CHECK(!setTwice);
    const Values expected = SavedValues(table);
    FUZZ_CHECK(values.size() == expected.size());
    for (const auto& [name, value] : expected)
    {
        const auto it = values.find(name);
        FUZZ_CHECK(it != values.end() && it->first.View() == name.View() && it->second == value);
    }
}

} // namespace

// The input: the text up to a 0 byte, then files, each "name\n" and its text,
// ended by a 0 byte (the first of a name counts).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input = fuzz::AsText(data, size);
    const std::string_view text = fuzz::TakeUntil(input, '\0');
    IncludedFiles files;
    while (!input.empty())
    {
        std::string_view file = fuzz::TakeUntil(input, '\0');
        const std::string_view name = fuzz::TakeUntil(file, '\n');
        const std::u16string wide(krString::FromUtf8Bytes(name.data(), name.size()).View());
        if (!files.Has(wide)) files.Put(wide, std::string(file));
    }

    RecordingSink console;
    krConsoleHub::Global()->AddSink(&console);
    krPropertyTable table;
    table.ParseText(krString::FromUtf8Bytes(text.data(), text.size()), krString());
    krConsoleHub::Global()->RemoveSink(&console);

    FUZZ_CHECK(files.opened <= krPropertyTable::kMaxIncludedFiles);
    int stops = 0;
    for (const std::u16string& line : console.lines)
        stops += line.find(u"no further includes read") != line.npos;
    FUZZ_CHECK(stops <= 1);
    CheckSavedTable(table);
    return 0;
}
