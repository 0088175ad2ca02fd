// A compiled visual script loaded as the program's scriptload loads it, entered
// and run for two seconds of game steps with two player cameras: whatever the
// file holds, the loader ends, the nodes run within their bounds and the script
// goes with its stage, nothing of it left in the scheduler.
#include "fuzz/engine/vscript/ScriptRunFuzz.h"
#include "fuzz/support/FuzzFiles.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzFiles files;
    files.Put(u"Fuzz.XSC", std::string_view(reinterpret_cast<const char*>(data), size));
    fuzz::RunFuzzedScript(krString(u"Fuzz.XSC"), 120);
    return 0;
}
