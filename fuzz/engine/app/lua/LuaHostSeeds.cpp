// Seeds of LuaHostFuzz: the demo's kind of start-up script, "Config.cfg" as the
// configuration writes it, and scripts that use each of the host's globals and
// value types the way the game's scripts do.
#include "engine/core/config/krPropertyTable.h"
#include "fuzz/engine/app/lua/ScriptFuzzHost.h"
#include "fuzz/support/SeedFolder.h"

#include <cstdio>
#include <cstdlib>

// Builds the seed folder from named script texts, each one a chunk the fuzzer runs both as a line
// and as a file.
FUZZ_SEEDS_MAIN(argc, argv)
{
    const fuzz::SeedFolder seeds(argc, argv);

    // Declared before SaveVars, since Get below reads Config.cfg back from these files without any
    // Put, so the configuration's write must land here.
    fuzz::ScriptFuzzFiles files;
    krPropertyTable settings;
    // The text holds an escaped quote, a letter past ASCII and a bare line break inside a value,
    // so the written Config.cfg carries the quoting the script reader must take.
    settings.Parse(
        krString(u"ResX 1024\r\nName \"quoted\\\" \u00E9\r\nLines a\nb\r\nDataPassword secret\r\n"));
    // If the write fails, no seed is added and the program returns 1.
    if (!settings.SaveVars(krString(u"Config.cfg")))
    {
        std::fprintf(stderr, "cannot write Config.cfg\n");
        return 1;
    }
    seeds.Add("config.cfg", files.Get(u"Config.cfg"));
    // Cut short inside a statement of several lines, after one of them.
    seeds.Add("config-cut.cfg", files.Get(u"Config.cfg") +
                                    "var(\"B\",\n\"2\")\nlocal t = {[[\nx]], 'y\\\n',\n-- z\nvar(\"C\",\n");

    seeds.Add("autoexec.lua", "notes = {}\n"
                              "function note(text) table.insert(notes, text) end\n"
                              "note('Autoexec.lua ran') dofile('Scripts\\\\Later.lua')\n"
                              "for i, text in ipairs(notes) do print(i, text) end\n");
    seeds.Add("values.lua", "local v = vector(1, 2, 3) * 2 + vector(0.5, 0, 0)\n"
                            "local c = color(1, 0.5, 0.25, 1):clone() c:setr(0)\n"
                            "print(v, -v, v:magnitude(), c, c:getr(), tostring(menutemplate()))\n"
                            "local t = texture('A.tga') print(t, getmenuitem('Nobody'):getpos())\n");
    // In.bin is read in the order its bytes were laid out, int, string, boolean, float; Out.bin is
    // left open while its metatable's __gc is tampered with, so only closing the host closes it.
    seeds.Add("files.lua", "local f = CreateFile('In.bin', 'Read')\n"
                           "print(f:ReadInt(), f:ReadString(), f:ReadBoolean(), f:ReadFloat()) f:Close()\n"
                           "local w = CreateFile('Out.bin', 'Write') w:WriteString('x') w:WriteInt(3)\n"
                           "save_string('return 1') print(load_string(), loadstring('return 2')())\n"
                           "print(pcall(function() getmetatable(w).__gc = nil end), getmetatable(w))\n");
    // The last loop never ends on its own; only the instruction budget stops it.
    seeds.Add("loops.lua",
              "local co = coroutine.wrap(function() for i = 1, 10 do coroutine.yield(i) end end)\n"
              "local sum = 0 for i = 1, 5 do sum = sum + co() end print(sum)\n"
              "local t = {} for i = 1, 1000 do t[i] = string.rep('x', i % 17) end\n"
              "table.sort(t) print(#table.concat(t), string.format('%5.2f', 1 / 3))\n"
              "while true do end\n");
    // With the collector stopped the hoard grows until the pool is full, the case where the fuzzer
    // accepts "not enough memory" instead of 42.
    seeds.Add("memory.lua", "collectgarbage('stop') local hoard = {}\n"
                            "while true do hoard[#hoard + 1] = string.rep('y', 4096) .. #hoard end\n");
    // Each line raises a different kind of error, ending with an error object that has __tostring,
    // so the chunk ends as a script error.
    seeds.Add("errors.lua",
              "print(pcall(error, {})) print(pcall(error, 'x', 2)) mem_stats()\n"
              "print(xpcall(function() local x = nil; return x.y end, debug and debug.traceback or print))\n"
              "print(loadstring('\\27Lua'), load(function() return nil end))\n"
              "error(setmetatable({}, {__tostring = function() return 'object' end}))\n");
    return 0;
}
