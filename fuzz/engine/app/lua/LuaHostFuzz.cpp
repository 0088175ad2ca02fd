// The script host on fuzz-made chunks (run as a line and as a file), in a small pool and with an instruction
// budget. Whatever a chunk does, it ends as a script error or not at all: the
// stack is left as it was, the pool's statistics stay consistent, the host
// still runs the next chunk (unless the chunk keeps the pool full), and once the
// host is closed every file a script opened is closed again, whatever the
// script did to the values' metatables.
#include "fuzz/engine/app/lua/ScriptFuzzHost.h"

namespace
{

// Files a chunk may open, read, run or write over.
void AddFiles(fuzz::ScriptFuzzFiles& files)
{
    files.Put(u"In.bin", std::string("\x05\0\0\0\x02\0\0\0ab\x01\0\0\xC0\x3F", 15));
    files.Put(u"Scripts\\Later.lua", "later = (later or 0) + 1 return later");
    files.Put(u"Luadata.lua", std::string("\x08\0\0\0return 1", 12));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ScriptFuzzFiles files;
    AddFiles(files);
    {
        fuzz::ScriptFuzzHost script;
        lua_State* state = script.State();
        script.RenewBudget();
        script.Host().RunBuffer(0, reinterpret_cast<const char*>(data), size);
        FUZZ_CHECK(lua_gettop(state) == 0);
        script.CheckPool();
        // As a file, such as a Config.cfg: one that does not compile runs its
        // complete lines before the fault.
        files.Put(u"Config.cfg", std::string(reinterpret_cast<const char*>(data), size));
        script.RenewBudget();
        script.Host().RunFile(krString(u"Config.cfg"));
        FUZZ_CHECK(lua_gettop(state) == 0);
        script.CheckPool();

        lua_gc(state, LUA_GCRESTART, 0);
        lua_gc(state, LUA_GCCOLLECT, 0);
        script.CheckPool();
        script.RenewBudget();
        script.Host().RunUtf8(1, "return 6 * 7");
        FUZZ_CHECK(lua_gettop(state) <= 1);
        // Nothing comes back only when the chunk keeps the pool full.
        if (lua_gettop(state) == 1)
            FUZZ_CHECK(lua_tonumber(state, 1) == 42);
        else
            FUZZ_CHECK(script.Console().previous.EqualsW(u"^6not enough memory"));
        lua_settop(state, 0);
    }
    FUZZ_CHECK(files.OpenStreams() == 0);
    return 0;
}
