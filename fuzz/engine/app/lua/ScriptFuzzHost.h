#pragma once
// A script host for the script harnesses: a small pool, an instruction budget
// (a count hook that raises an error once it is spent, so no script runs for
// ever), files in memory that count their open streams and hold at most a
// little each, and message boxes that go nowhere.
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/io/krMemoryStream.h"
#include "fuzz/support/FuzzCheck.h"
#include "platform/os/MessageBox.h"
#include "tests/support/krTestFileSystem.h"

#include <algorithm>
#include <string>
#include <vector>

namespace fuzz
{

class ScriptFuzzFiles : public MemoryFileSystem
{
public:
    // A written file keeps at most this many bytes, so that a script writing in
    // a loop cannot take the harness's memory.
    static constexpr int32_t kLargestFile = 1 << 20;

    ~ScriptFuzzFiles() override { FUZZ_CHECK(openStreams_ == 0); }

    int OpenStreams() const { return openStreams_; }

    bool Exists(const krString& name) override { return Has(std::u16string(name.View())); }
    bool CanRead(const krString& name) override { return Exists(name); }
    bool CanWrite(const krString&) override { return true; }

    std::unique_ptr<krReadStream> OpenRead(const krString& name) override
    {
        const std::u16string key(name.View());
        if (!Has(key)) return nullptr;
        const std::string& bytes = Get(key);
        return std::make_unique<ReadStream>(std::vector<uint8_t>(bytes.begin(), bytes.end()), name,
                                            openStreams_);
    }

    std::unique_ptr<krWriteStream> OpenWrite(const krString& name, int32_t) override
    {
        return std::make_unique<WriteStream>(*this, std::u16string(name.View()), openStreams_);
    }

private:
    class ReadStream : public krMemoryReadStream
    {
    public:
        ReadStream(std::vector<uint8_t> bytes, const krString& name, int& open)
            : krMemoryReadStream(std::move(bytes), name), open_(++open)
        {
        }
        ~ReadStream() override { --open_; }

    private:
        int& open_;
    };

    // The file changes when the stream is flushed or closed.
    class WriteStream : public krMemoryWriteStream
    {
    public:
        WriteStream(MemoryFileSystem& files, std::u16string name, int& open)
            : files_(files), name_(std::move(name)), open_(++open)
        {
            Flush();
        }
        ~WriteStream() override
        {
            Flush();
            --open_;
        }
        int32_t Flush() override
        {
            files_.Put(name_, std::string(GetBytes().begin(), GetBytes().end()));
            return 0;
        }

    protected:
        int32_t WriteBytes(const void* buffer, int32_t count) override
        {
            return krMemoryWriteStream::WriteBytes(buffer, std::min(count, kLargestFile - Tell()));
        }

    private:
        MemoryFileSystem& files_;
        std::u16string name_;
        int& open_;
    };

    int openStreams_ = 0;
};

// Keeps the last two console lines only: a script may print without end.
class LastLineSink : public krConsoleSink
{
public:
    ~LastLineSink() override
    {
        if (krConsoleHub* hub = GetOwnerHub()) hub->RemoveSink(this);
    }
    void Output(const krString& text) override
    {
        previous = last;
        last = text;
    }
    krString previous;
    krString last;
};

// The host on its own console hub, which keeps its last line.
class ScriptFuzzHost
{
public:
    static constexpr size_t kPoolSize = size_t(1) << 20;
    static constexpr int kInstructionBudget = 200000;

    ScriptFuzzHost() : host_(kPoolSize, &hub_)
    {
        hub_.AddSink(&console_);
        static const bool quiet =
            (os::SetMessageBoxPresenter([](std::string_view, std::string_view) {}), true);
        (void)quiet;
        FUZZ_CHECK(host_.IsReady());
        lua_sethook(host_.GetState(), &CountInstructions, LUA_MASKCOUNT, kHookStep);
    }

    krLuaHost& Host() { return host_; }
    const LastLineSink& Console() const { return console_; }
    lua_State* State() { return host_.GetState(); }
    // A fresh budget for the next script.
    void RenewBudget() { remaining_ = kInstructionBudget / kHookStep; }

    // The pool's statistics agree with one another and with what the script
    // library counts as allocated.
    void CheckPool() const
    {
        const int used = host_.GetPoolUsedSize();
        FUZZ_CHECK(used > 0 && size_t(used) <= kPoolSize);
        FUZZ_CHECK(host_.GetPoolMaxSize() >= used && size_t(host_.GetPoolMaxSize()) <= kPoolSize);
        lua_State* state = host_.GetState();
        const int libraryBytes = lua_gc(state, LUA_GCCOUNT, 0) * 1024 + lua_gc(state, LUA_GCCOUNTB, 0);
        FUZZ_CHECK(libraryBytes <= used);
    }

private:
    static constexpr int kHookStep = 1000;

    static void CountInstructions(lua_State* state, lua_Debug*)
    {
        if (--remaining_ < 0) luaL_error(state, "instruction budget spent");
    }

    static inline int remaining_ = 0;
    krConsoleHub hub_;
    LastLineSink console_;
    krLuaHost host_;
};

} // namespace fuzz
