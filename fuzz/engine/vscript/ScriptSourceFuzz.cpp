// A visual-script source compiled as scriptcompile compiles it, the compiled
// file loaded and run for a second of game steps: the input is the main file
// "Fuzz.XML" up to its first NUL byte and a sub-script "Sub.XML" after it.
// Whatever it holds, the reader and the link step end, and what they write is
// a file the loader takes.
#include "fuzz/engine/vscript/ScriptRunFuzz.h"
#include "fuzz/support/FuzzFiles.h"

#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    fuzz::FuzzFiles files;
    files.Put(u"Fuzz.XML", input.substr(0, split));
    files.Put(u"Sub.XML", split == input.npos ? std::string_view() : input.substr(split + 1));
    const std::string compiled = fuzz::CompileScriptSource(krString(u"Fuzz.XML"));
    FUZZ_CHECK(compiled.empty() || compiled.compare(0, 3, "KR2") == 0);
    files.Put(u"Fuzz.XSC", compiled);
    fuzz::RunFuzzedScript(krString(u"Fuzz.XSC"), 60);
    return 0;
}
