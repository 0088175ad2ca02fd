/*
 * Tests how the Lua host behaves when its fixed memory pool runs short, and how the pool's size is
 * chosen. The small-pool fixture fills a 1 MiB pool from a script and later frees it. Running a
 * file, running lines and registering commands must fail as script errors, then work again once
 * the pool is emptied. Other tests cover the mem_stats output, a host whose pool is too small to
 * start, and parsing of the LuaPoolSize setting.
 */
#include "engine/app/lua/krScriptCommand.h"
#include "engine/core/config/krVariables.h"
#include "engine/vscript/krMemoryPool.h"
#include "tests/engine/app/lua/krLuaHostTestFixture.h"

#include <string>

namespace
{

using Lines = std::vector<std::u16string>;

class LuaHostSmallPoolTest : public LuaHostTest
{
protected:
    LuaHostSmallPoolTest() : LuaHostTest(size_t(1) << 20) {}

    // Takes every byte a script can get; with the collector stopped nothing comes back by itself.
    void FillPool()
    {
        // Sizes go from 64 KiB down to 16 bytes, each grabbed until pcall reports a failure, so
        // gaps too small for the larger requests are still filled. Each string is linked into the
        // global hoard, which keeps all of it reachable.
        host.RunUtf8(0, R"(
            collectgarbage('stop')
            local count = 0
            local function grab(size)
                count = count + 1
                hoard = {hoard, string.rep('x', size) .. count}
            end
            for _, size in ipairs{65536, 4096, 256, 16} do
                while pcall(grab, size) do end
            end)");
        // Discards any lines the fill printed, so the test sees only its own.
        TakeLines();
    }

    // Clears hoard, then restarts the collector that FillPool stopped and runs a full collection,
    // so the pool's bytes become free again.
    void EmptyPool()
    {
        lua_State* state = host.GetState();
        lua_pushnil(state);
        lua_setglobal(state, "hoard");
        lua_gc(state, LUA_GCRESTART, 0);
        lua_gc(state, LUA_GCCOLLECT, 0);
    }
};

int Answer(lua_State* state)
{
    lua_pushnumber(state, 42);
    return 1;
}

TEST_F(LuaHostSmallPoolTest, AnExhaustedPoolGivesScriptErrorsAndTheHostRecovers)
{
    files.Put(u"Later.lua", "loaded = true");
    FillPool();
    // The used size must be within 4096 bytes of the 1 MiB pool, meaning the fill took nearly
    // everything.
    EXPECT_GT(host.GetPoolUsedSize(), int(size_t(1) << 20) - 4096);

    host.RunFileUtf8("Later.lua");
    host.RunUtf8(0, "t = {1, 2, 3}");
    host.RunUtf8(0, "print(string.rep('y', 100000))");
    const krScriptCommand commands[] = {{"answer", &Answer}};
    RegisterScriptCommands(host, commands);
    // The file run fails with its own message. Each failing line prints "not enough memory" and
    // then echoes the line, and the command registration adds one last failure.
    EXPECT_EQ(TakeLines(),
              (Lines{u"^6 Out of Lua memory", u"^6not enough memory", u"t = {1, 2, 3}",
                     u"^6not enough memory", u"print(string.rep('y', 100000))", u"^6not enough memory"}));

    EmptyPool();
    host.RunFileUtf8("Later.lua");
    // Commands are registered again because the first registration failed.
    RegisterScriptCommands(host, commands);
    host.RunUtf8(0, "print(loaded, answer())");
    EXPECT_EQ(TakeLines(), Lines{u"true\t42"});
}

TEST_F(LuaHostTest, MemStatsPrintsThePoolsUsedAndLargestSize)
{
    host.RunUtf8(0, "mem_stats()");
    const Lines lines = TakeLines();
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].substr(0, 15), u"lua used size: ");
    ASSERT_EQ(lines[1].substr(0, 15), u"lua  max size: ");
    const int used = krString(lines[0].substr(15)).ToInt();
    const int max = krString(lines[1].substr(15)).ToInt();
    EXPECT_GT(used, 0);
    EXPECT_LT(used, int(kPoolSize));
    EXPECT_GE(max, used);
}

TEST(LuaHostStartTest, AHostWithoutPoolOrStateSaysSoAndRunsNothing)
{
    // Neither size lets the host start. The host prints one line in script colour, and every later
    // run or call prints nothing.
    for (const size_t poolSize : {size_t(16), krPoolLayout::kMinPoolSize + 64})
    {
        krConsoleHub hub;
        RecordingSink sink;
        hub.AddSink(&sink);
        krLuaHost host(poolSize, &hub);
        EXPECT_FALSE(host.IsReady());
        ASSERT_EQ(sink.lines.size(), 1u);
        EXPECT_EQ(sink.lines[0].substr(0, 2), u"^6");
        host.RunUtf8(0, "print('never')");
        host.RunFileUtf8("Any.lua");
        host.CallGlobal(0, "LuaMain");
        EXPECT_EQ(sink.lines.size(), 1u);
    }
}

struct PoolSizeSetting
{
    std::string value;
    // 0 when the setting is refused: one line, and the default pool.
    size_t expected;
};

// A pool that the program's start-up would exhaust is refused like any
// other unusable size, so the run never starts without its scripts.
TEST(LuaHostStartTest, PoolSizeComesFromTheCommandLineSetting)
{
    // Sizes of at least kMinPoolSize are taken as given. Smaller, negative and non-numeric values
    // are refused, and so is 2000000000.
    const PoolSizeSetting cases[] = {
        {"1048576", 1048576},
        {"41943040", 41943040},
        {std::to_string(krLuaHost::kMinPoolSize), krLuaHost::kMinPoolSize},
        {std::to_string(krLuaHost::kMinPoolSize - 1), 0},
        {"3252", 0},
        {"8000", 0},
        {"20000", 0},
        {"lots", 0},
        {"-5", 0},
        {"100", 0},
        {"2000000000", 0},
    };
    for (const PoolSizeSetting& setting : cases)
    {
        SCOPED_TRACE(setting.value);
        RecordingSink sink;
        krConsoleHub::Global()->AddSink(&sink);
        krVariables.Set(krString(u"LuaPoolSize"), krString::FromUtf8(setting.value.c_str()));
        // A refused setting falls back to kDefaultPoolSize and prints one line; an accepted
        // setting prints nothing.
        EXPECT_EQ(GetLuaPoolSize(), setting.expected ? setting.expected : krLuaHost::kDefaultPoolSize);
        EXPECT_EQ(sink.lines.size(), setting.expected ? 0u : 1u);
    }
}

} // namespace
