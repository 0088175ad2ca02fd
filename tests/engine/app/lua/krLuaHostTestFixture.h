#pragma once
// A host with its own console hub and in-memory files, for the host's tests.
#include "engine/app/lua/krLuaHost.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class LuaHostTest : public ::testing::Test
{
protected:
    static constexpr size_t kPoolSize = size_t(8) << 20;

    explicit LuaHostTest(size_t poolSize = kPoolSize) : host(poolSize, &hub) {}

    // The lines printed since the last call.
    std::vector<std::u16string> TakeLines()
    {
        std::vector<std::u16string> lines;
        lines.swap(sink.lines);
        return lines;
    }

    // The global as tostring shows it.
    std::string GlobalText(const char* name)
    {
        lua_State* state = host.GetState();
        lua_getglobal(state, "tostring");
        lua_getglobal(state, name);
        lua_call(state, 1, 1);
        std::string text = lua_tostring(state, -1);
        lua_pop(state, 1);
        return text;
    }

    struct AttachedSink : RecordingSink
    {
        explicit AttachedSink(krConsoleHub& hub) { hub.AddSink(this); }
    };

    krConsoleHub hub;
    AttachedSink sink{hub};
    MemoryFileSystem files;
    krLuaHost host;
};
