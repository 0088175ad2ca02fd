// The language table over one in-memory file: whatever the input, the read
// keeps no more entries than the file could hold, and lookups (the missing
// ones grow the table) answer.
#include "engine/language/krLanguageTable.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzFiles files;
    files.Put(u"Misc\\Fuzz.KRL", std::string_view(reinterpret_cast<const char*>(data), size));
    krLanguageTable table;
    table.Load(krString(u"Misc\\Fuzz.KRL"));
    FUZZ_CHECK(table.GetCount() <= size / 8);
    const size_t read = table.GetCount();
    for (const char16_t* key : {u"Start", u"Empty", u"newline", u"", u"Key01"})
        table.GetText(krString(key));
    FUZZ_CHECK(table.GetCount() <= read + 5);
    table.GetTextByNumber(-3);
    return 0;
}
