// A visual-script source compiled as scriptcompile compiles it, the compiled
// file loaded and run for a second of game steps: the input is files split at
// NUL bytes, the main file "Fuzz.XML", a sub-script "Sub.XML" and further ones
// "Sub2.XML", "Sub3.XML" and so on. Whatever they hold, the reader and the link
// step end, and what they write is a file the loader takes.
#include "fuzz/engine/vscript/ScriptRunFuzz.h"
#include "fuzz/support/FuzzFiles.h"

#include <iterator>
#include <string>
#include <string_view>

namespace
{
// The main file and one for each level of sub-scripts; the last takes the rest.
constexpr const char16_t* kFuzzScriptFiles[] = {
    u"Fuzz.XML",  u"Sub.XML",   u"Sub2.XML",  u"Sub3.XML",  u"Sub4.XML",  u"Sub5.XML",
    u"Sub6.XML",  u"Sub7.XML",  u"Sub8.XML",  u"Sub9.XML",  u"Sub10.XML", u"Sub11.XML",
    u"Sub12.XML", u"Sub13.XML", u"Sub14.XML", u"Sub15.XML", u"Sub16.XML"};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string_view input(reinterpret_cast<const char*>(data), size);
    fuzz::FuzzFiles files;
    for (size_t file = 0; file < std::size(kFuzzScriptFiles); ++file)
    {
        const bool last = file + 1 == std::size(kFuzzScriptFiles);
        const size_t split = last ? input.npos : input.find('\0');
        files.Put(kFuzzScriptFiles[file], input.substr(0, split));
        if (split == input.npos) break;
        input.remove_prefix(split + 1);
    }
    const std::string compiled = fuzz::CompileScriptSource(krString(u"Fuzz.XML"));
    FUZZ_CHECK(compiled.empty() || compiled.compare(0, 3, "KR2") == 0);
    files.Put(u"Fuzz.XSC", compiled);
    fuzz::RunFuzzedScript(krString(u"Fuzz.XSC"), 60);
    return 0;
}
