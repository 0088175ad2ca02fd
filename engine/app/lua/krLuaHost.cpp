/*
 * Owns the program's single Lua state, which allocates only from a fixed pool, and runs files,
 * lines and global calls in it, turning every error into a console line. The constructor makes the
 * pool, then the state, then opens the libraries inside a protected call, and only then registers
 * the host's globals. Any failure along the way leaves state_ null, and every entry point then
 * returns at once. Short lines are compiled once into a registry table keyed by their text. A file
 * that fails to compile still runs its longest prefix of complete statements that does compile.
 */
#include "engine/app/lua/krLuaHost.h"
#include "engine/app/lua/krScriptRegistrars.h"

#include "engine/app/lua/krLuaHostBuffer.h"
#include "engine/app/lua/krLuaHostChunks.h"
#include "engine/app/lua/krLuaHostGlobals.h"
#include "engine/app/lua/krScriptCommand.h"
#include "engine/app/lua/krScriptFaultLine.h"
#include "engine/core/base/krAssert.h"
#include "engine/core/base/krMemory.h"
#include "engine/core/config/krVariables.h"
#include "engine/core/io/krFile.h"
#include "engine/vscript/krMemoryPool.h"

#include <cstdint>
#include <string>

// Null until start-up assigns it; the functions here find their own host through FromState
// instead.
krLuaHost* scriptHost = nullptr;

namespace
{

// The error value as text. Only strings are converted by the library; other
// values are described here, so reporting never allocates in the script state.
krString ErrorText(lua_State* state, int index)
{
    // Numbers are formatted here rather than with lua_tolstring, which would turn the stack slot
    // into a string in place. Other types give only their type name; a table error, for example,
    // reads "(error object is a table value)".
    switch (lua_type(state, index))
    {
    case LUA_TSTRING:
    {
        size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        return krString::FromUtf8Bytes(text, length);
    }
    case LUA_TNUMBER:
        // %.14g keeps up to 14 significant digits, so 0.1 prints as 0.1 rather than with its
        // binary tail.
        return krString::Format(u"%.14g", double(lua_tonumber(state, index)));
    default:
        return krString::Format(u"(error object is a %S value)", lua_typename(state, lua_type(state, index)));
    }
}

} // namespace

krLuaHost::krLuaHost(size_t poolSize, krConsoleHub* hub) : hub_(hub)
{
    KR_ASSERT_MAIN_THREAD();
    // With no pool there is no state either: state_ stays null, IsReady is false, and every run or
    // call returns at once.
    if (!CreatePool(poolSize)) return;
    // The host itself is the allocator's userdata, which is how LuaPoolAlloc finds the pool and
    // FromState finds the host.
    state_ = lua_newstate(&LuaPoolAlloc, this);
    if (!state_)
    {
        krConsoleHub::Printf(hub_, "^6 Out of Lua memory");
        return;
    }
    // Set before anything else touches the state, so an unprotected error still ends as a console
    // line.
    lua_atpanic(state_, &LuaPanic);
    // Opening the libraries allocates, and lua_cpcall catches a memory error raised here instead
    // of sending it to the panic function.
    if (lua_cpcall(state_, &OpenState, this) != 0)
    {
        // ReportError reads the message from the state, so the state is closed only after it.
        ReportError();
        lua_close(state_);
        state_ = nullptr;
        return;
    }
    // These run only on a state that opened; each registration runs in its own protected call.
    RegisterHostGlobals(*this);
    RegisterScriptValueTypes(*this);
    RunScriptRegistrars(*this);
}

krLuaHost::~krLuaHost()
{
    // The state is closed before the pool is freed, because closing returns every object to that
    // pool.
    if (state_) lua_close(state_);
    MemFree(pool_);
}

void krLuaHost::AttachConsole(std::unique_ptr<krConsoleSink> sink)
{
    // With a null hub the sink is only kept.
    if (hub_) hub_->AddSink(sink.get());
    consoles_.push_back(std::move(sink));
}

bool krLuaHost::CreatePool(size_t poolSize)
{
    // Sizes below four bytes are refused before allocating, because the four-byte signature word
    // cleared next must fit.
    pool_ = poolSize >= sizeof(uint32_t) ? MemAlloc(poolSize) : nullptr;
    if (pool_)
    {
        // Fresh memory that happens to start with the pool's signature would be taken as formatted.
        MemZero(pool_, sizeof(uint32_t));
        // A negative result from InitMemoryPool counts as failure; the memory is then freed and
        // pool_ reset, so both pool getters report 0.
        if (InitMemoryPool(poolSize, pool_) >= 0) return true;
    }
    krConsoleHub::Printf(hub_, "^6No script pool of %d bytes could be made; scripts will not run",
                         uint64_t(poolSize));
    MemFree(pool_);
    pool_ = nullptr;
    return false;
}

krLuaHost* krLuaHost::FromState(lua_State* state)
{
    void* host = nullptr;
    // lua_getallocf returns the userdata given to lua_newstate. Coroutines share their allocator,
    // so any thread of the state maps back to the same host.
    lua_getallocf(state, &host);
    return static_cast<krLuaHost*>(host);
}

int krLuaHost::GetPoolUsedSize() const
{
    return pool_ ? PoolUsedSize(pool_) : 0;
}

int krLuaHost::GetPoolMaxSize() const
{
    return pool_ ? PoolMaxSize(pool_) : 0;
}

// Lua's single allocation hook: a new size of 0 frees, and any other size allocates or resizes
// through PoolRealloc, with a null block for a fresh object. A null return makes Lua raise a
// memory error instead of crashing.
void* krLuaHost::LuaPoolAlloc(void* host, void* block, size_t, size_t newSize)
{
    void* pool = static_cast<krLuaHost*>(host)->pool_;
    if (newSize == 0)
    {
        PoolFree(block, pool);
        return nullptr;
    }
    return PoolRealloc(block, newSize, pool);
}

int krLuaHost::LuaPanic(lua_State* state)
{
    // Called only for errors outside any protected call, with the message on top; after it
    // returns, the library ends the process.
    krConsoleHub::Printf(FromState(state)->hub_, "^6PANIC: unprotected error in call to Lua API (%ls)",
                         ErrorText(state, -1));
    return 0;
}

int krLuaHost::OpenState(lua_State* state)
{
    // Runs under lua_cpcall, which passes the host as a light userdata at index 1.
    auto* host = static_cast<krLuaHost*>(lua_touserdata(state, 1));
    // Lua 5.1 requires each opener to be called through the stack; io, os, debug and package are
    // never opened.
    for (lua_CFunction open : {&luaopen_base, &luaopen_table, &luaopen_math, &luaopen_string})
    {
        lua_pushcfunction(state, open);
        lua_call(state, 0, 0);
    }
    // Overrides the base library's pcall, which is why it comes after luaopen_base.
    lua_register(state, "pcall", &NamingProtectedCall);
    OpenScriptBuffers(state);
    // The trampoline that CallGlobalWith pushes is kept as a registry reference made once, so a
    // global call does not allocate a new closure.
    lua_pushcfunction(state, &CallGlobalProtected);
    host->globalCaller_ = luaL_ref(state, LUA_REGISTRYINDEX);
    return 0;
}

namespace
{

struct LibraryRegistration
{
    const char* tableName;
    const luaL_Reg* functions;
};

int RegisterProtected(lua_State* state)
{
    const auto* registration = static_cast<const LibraryRegistration*>(lua_touserdata(state, 1));
    // Both branches leave the target table at -1 for the loop below: a named table from
    // luaL_register with an empty list, or the globals themselves.
    if (registration->tableName)
    {
        // Finds or makes the table and leaves it on the stack.
        const luaL_Reg none[] = {{nullptr, nullptr}};
        luaL_register(state, registration->tableName, none);
    }
    else
    {
        lua_pushvalue(state, LUA_GLOBALSINDEX);
    }
    for (const luaL_Reg* function = registration->functions; function->name; ++function)
    {
        // Each entry is pushed and stored under its own name, up to the null-named terminator.
        PushNamedScriptFunction(state, function->func, function->name);
        lua_setfield(state, -2, function->name);
    }
    return 0;
}

} // namespace

void krLuaHost::Register(lua_CFunction function, const char* name)
{
    // One entry and its terminator, registered into the globals.
    const luaL_Reg functions[] = {{name, function}, {nullptr, nullptr}};
    RegisterLibrary(nullptr, functions);
}

void krLuaHost::RegisterLibrary(const char* tableName, const luaL_Reg* functions)
{
    // Protected, so a full pool gives a console line instead of a panic.
    LibraryRegistration registration{tableName, functions};
    // With no state, the registration is dropped without a message.
    if (state_ && lua_cpcall(state_, &RegisterProtected, &registration) != 0) ReportError();
}

void krLuaHost::ReportError()
{
    // The message is read before it is popped. Callers rely on this removing exactly the one value
    // that the error left.
    krConsoleHub::Printf(hub_, "^6%ls", ErrorText(state_, -1));
    lua_pop(state_, 1);
}

void krLuaHost::RunFileUtf8(const char* fileName)
{
    // The name as given doubles as the chunk name, so error messages show it unchanged.
    RunFileAs(krString::FromUtf8(fileName), fileName);
}

void krLuaHost::RunFile(const krString& fileName)
{
    RunFileAs(fileName, fileName.ToUtf8().c_str());
}

void krLuaHost::RunFileAs(const krString& name, const char* chunkName)
{
    KR_ASSERT_MAIN_THREAD();
    if (!state_) return;
    std::string bytes;
    if (!ReadScriptFile(name, bytes))
    {
        ReportUnreadFile(name);
        return;
    }
    // A refused precompiled file and one that failed part-way both fall through to keeping the
    // file; only a chunk that ran whole returns early.
    if (IsPrecompiledChunk(bytes))
        krConsoleHub::Printf(hub_, "^6%s: %s", chunkName, kPrecompiledRefusal);
    else if (RunFileChunk(bytes, chunkName))
        return;
    // What the user wrote there outlives a save that replaces the file.
    KeepFileBeforeReplacing(name);
}

void krLuaHost::ReportUnreadFile(const krString& name)
{
    // An empty reason means the file is absent, which gets only a plain line. A file that is
    // present but unreadable gets its reason and is protected from being replaced.
    const krString failure = FileReadFailure(name);
    if (failure.IsEmpty())
    {
        krConsoleHub::Printf(hub_, "%ls not found", name);
        return;
    }
    krConsoleHub::Printf(hub_, "^1%ls could not be read: %ls", name, failure);
    // What it holds was never loaded, so a save of this run would lose it.
    KeepFileUnreplaced(name, failure);
}

bool krLuaHost::RunFileChunk(std::string_view bytes, const char* chunkName)
{
    // Status 0 leaves the compiled function for lua_pcall; any other status leaves the message on
    // top.
    const int status = luaL_loadbuffer(state_, bytes.data(), bytes.size(), chunkName);
    if (status == 0)
    {
        if (lua_pcall(state_, 0, 0, 0) == 0) return true;
        ReportError();
        return false;
    }
    // As a file that fails while running has run its statements before the
    // fault, one that does not compile runs its complete statements before it.
    size_t sound = bytes.size();
    // sound starts as the whole file, so after a memory error every statement is tried. The same
    // holds for a message that is not a string.
    if (status == LUA_ERRMEM)
    {
        // The memory error's message is popped, and a fixed line is printed instead of it.
        lua_pop(state_, 1);
        krConsoleHub::Printf(hub_, "^6 Out of Lua memory");
    }
    else
    {
        size_t length = 0;
        const char* message = lua_tolstring(state_, -1, &length);
        // The message is mapped to a byte limit before ReportError pops it, because the string is
        // only valid while it is on the stack.
        if (message) sound = ScriptBytesThroughFaultLine(bytes, std::string_view(message, length));
        ReportError();
    }
    // This runs even after a memory error; its own compile attempts may then fail, and nothing
    // runs.
    RunCompleteStatements(bytes, sound, chunkName);
    return false;
}

bool krLuaHost::CompilesAsChunk(std::string_view bytes, const char* chunkName)
{
    const bool compiles = luaL_loadbuffer(state_, bytes.data(), bytes.size(), chunkName) == 0;
    // Pops either the function or the message, leaving the stack as it was.
    lua_pop(state_, 1);
    return compiles;
}

void krLuaHost::RunCompleteStatements(std::string_view bytes, size_t through, const char* chunkName)
{
    // The longest prefix that ends where a statement starts and compiles. Each
    // try compiles up to the whole file, so they are few: the last place first
    // (a file cut short), then a binary search (prefixes that compile come
    // before those that do not).
    const std::vector<size_t> ends = ScriptStatementStarts(bytes, through);
    // sound is the index of the longest prefix known to compile, or -1 for none; last is the
    // highest index that may still compile.
    ptrdiff_t sound = -1;
    ptrdiff_t last = ptrdiff_t(ends.size()) - 1;
    // Example: with ends {10, 40, 90}, the 90-byte prefix is tried first. If it fails, last
    // becomes 1, and the search tries 10 (middle 0) and then 40 (middle 1), keeping the longest
    // that compiles.
    if (last >= 0 && CompilesAsChunk(bytes.substr(0, ends[size_t(last)]), chunkName))
        sound = last;
    else
        --last;
    while (sound < last)
    {
        // Rounding up keeps middle above sound, so each pass moves one bound and the loop ends.
        const ptrdiff_t middle = sound + (last - sound + 1) / 2;
        if (CompilesAsChunk(bytes.substr(0, ends[size_t(middle)]), chunkName))
            sound = middle;
        else
            last = middle - 1;
    }
    if (sound < 0) return;
    // The chosen prefix is compiled again so it can run. A failure here only pops the message,
    // since the file's own error was already reported.
    if (luaL_loadbuffer(state_, bytes.data(), ends[size_t(sound)], chunkName) != 0)
        lua_pop(state_, 1);
    else if (lua_pcall(state_, 0, 0, 0) != 0)
        ReportError();
}

void krLuaHost::RunString(int results, const krString& text)
{
    RunLine(results, text.ToUtf8());
}

void krLuaHost::RunUtf8(int results, const char* text)
{
    RunLine(results, text);
}

void krLuaHost::RunBuffer(int results, const char* text, size_t length)
{
    RunLine(results, {text, length});
}

void krLuaHost::RunfV(int results, const char* format, krFormatArgs args)
{
    std::u16string line;
    // SIZE_MAX puts no limit on the line's length. A format whose conversions do not match the
    // arguments runs nothing.
    if (krFormatAppend(line, krString::FromUtf8(format).View(), args, SIZE_MAX) != krFormatResult::Ok)
    {
        krConsoleHub::Printf(hub_, "^6Script line format does not fit its arguments: %s", format);
        return;
    }
    RunString(results, krString(line));
}

namespace
{
struct NumberToSet
{
    const char* name;
    double value;
};
} // namespace

int krLuaHost::SetNumberProtected(lua_State* state)
{
    const auto* number = static_cast<const NumberToSet*>(lua_touserdata(state, 1));
    lua_pushstring(state, number->name);
    lua_pushnumber(state, number->value);
    // lua_rawset skips any __newindex on the globals, so no script code runs. Only the pushes can
    // fail, which is why this runs under lua_cpcall.
    lua_rawset(state, LUA_GLOBALSINDEX);
    return 0;
}

void krLuaHost::SetScriptNumber(const char* name, double value)
{
    KR_ASSERT_MAIN_THREAD();
    if (!state_) return;
    NumberToSet number{name, value};
    if (lua_cpcall(state_, &SetNumberProtected, &number) != 0) ReportError();
}

void krLuaHost::RunLine(int results, std::string_view text)
{
    KR_ASSERT_MAIN_THREAD();
    if (!state_) return;
    // A line that is refused or fails is echoed after its message; only success returns before the
    // echo, leaving the results on the stack.
    if (IsPrecompiledChunk(text))
        krConsoleHub::Printf(hub_, "^6line: %s", kPrecompiledRefusal);
    else if (!LoadLine(text) || lua_pcall(state_, 0, results, 0) != 0)
        ReportError();
    else
        return;
    // The line is printed as it stands, never used as a format.
    hub_->Print(0, krString::FromUtf8Bytes(text.data(), text.size()));
}

namespace
{
// Lines up to this length are kept compiled, at most this many at once; the
// per-frame lines differ only in a few arguments, so they repeat.
constexpr size_t kCachedLineLength = 160;
constexpr int kCachedLines = 256;

// lua_cpcall passes a single pointer, so the host and the text travel together.
struct LineToCache
{
    krLuaHost* host;
    std::string_view text;
};
} // namespace

// Protected, as it may allocate: makes sure the line's function is in the
// cache, or raises the compiler's message.
int krLuaHost::CacheLine(lua_State* state)
{
    const auto& line = *static_cast<const LineToCache*>(lua_touserdata(state, 1));
    krLuaHost& host = *line.host;
    // The whole table is replaced when none exists yet or 256 lines are held, instead of evicting
    // entries one at a time. The collector then frees the old functions together, and luaL_unref
    // ignores LUA_NOREF.
    if (host.lineCache_ == LUA_NOREF || host.cachedLines_ >= kCachedLines)
    {
        luaL_unref(state, LUA_REGISTRYINDEX, host.lineCache_);
        // Reset before luaL_ref, which may raise a memory error, so a failure never leaves a
        // released reference in lineCache_.
        host.lineCache_ = LUA_NOREF;
        lua_newtable(state);
        host.lineCache_ = luaL_ref(state, LUA_REGISTRYINDEX);
        host.cachedLines_ = 0;
    }
    lua_rawgeti(state, LUA_REGISTRYINDEX, host.lineCache_);
    lua_pushlstring(state, line.text.data(), line.text.size());
    // The text is pushed twice: one copy is consumed by the lookup, and the other remains as the
    // key for lua_rawset if the line is new.
    lua_pushvalue(state, -1);
    lua_rawget(state, -3);
    // On a hit the function is already cached; lua_cpcall discards the stack, and LoadLine fetches
    // the function again.
    if (!lua_isnil(state, -1)) return 0;
    lua_pop(state, 1);
    // A compile error is raised, so lua_cpcall fails with the compiler's message on top for
    // RunLine to report.
    if (luaL_loadbuffer(state, line.text.data(), line.text.size(), "line") != 0) return lua_error(state);
    lua_rawset(state, -3);
    ++host.cachedLines_;
    return 0;
}

bool krLuaHost::LoadLine(std::string_view text)
{
    // Longer lines are compiled on every run and never enter the cache.
    if (text.size() > kCachedLineLength)
        return luaL_loadbuffer(state_, text.data(), text.size(), "line") == 0;
    LineToCache line{this, text};
    if (lua_cpcall(state_, &CacheLine, &line) != 0) return false;
    // The text is a key of the cache now, so pushing it allocates nothing.
    lua_rawgeti(state_, LUA_REGISTRYINDEX, lineCache_);
    lua_pushlstring(state_, text.data(), text.size());
    lua_rawget(state_, -2);
    // Removes the cache table, leaving only the function for lua_pcall.
    lua_remove(state_, -2);
    return true;
}

bool krLuaHost::Call(int arguments, int results)
{
    KR_ASSERT_MAIN_THREAD();
    if (!state_) return false;
    if (lua_pcall(state_, arguments, results, 0) == 0) return true;
    ReportError();
    return false;
}

namespace
{
// Passed by address as a light userdata, so it and the string that argument points to must outlive
// the call; the CallGlobal methods keep both on their own frames.
struct GlobalCall
{
    const char* name;
    const std::string_view* argument; // null: no argument
    bool optional = false;            // a global that is nil is not called
};

void CallGlobalWith(krLuaHost& host, lua_State* state, int caller, int results, const GlobalCall& call)
{
    // Pushes the registered CallGlobalProtected with one light userdata, so the name lookup and
    // the call itself both run protected.
    lua_rawgeti(state, LUA_REGISTRYINDEX, caller);
    lua_pushlightuserdata(state, const_cast<GlobalCall*>(&call));
    if (lua_pcall(state, 1, results, 0) != 0) host.ReportError();
}
} // namespace

int krLuaHost::CallGlobalProtected(lua_State* state)
{
    // The lookup runs protected too: a metatable on the globals may raise errors.
    const GlobalCall call = *static_cast<const GlobalCall*>(lua_touserdata(state, 1));
    // Clears the userdata, so the global sits at index 1 and lua_gettop later counts exactly what
    // it returned.
    lua_settop(state, 0);
    lua_getglobal(state, call.name);
    // An optional global that is nil returns no results and calls nothing.
    if (call.optional && lua_isnil(state, -1)) return 0;
    if (call.argument) lua_pushlstring(state, call.argument->data(), call.argument->size());
    // LUA_MULTRET keeps every result; the outer lua_pcall then trims or pads them to the count the
    // host asked for.
    lua_call(state, call.argument ? 1 : 0, LUA_MULTRET);
    return lua_gettop(state);
}

void krLuaHost::CallGlobal(int results, const char* name, std::string_view argument)
{
    KR_ASSERT_MAIN_THREAD();
    if (!state_) return;
    CallGlobalWith(*this, state_, globalCaller_, results, GlobalCall{name, &argument});
}

void krLuaHost::CallGlobal(int results, const char* name)
{
    KR_ASSERT_MAIN_THREAD();
    if (!state_) return;
    CallGlobalWith(*this, state_, globalCaller_, results, GlobalCall{name, nullptr});
}

void krLuaHost::CallGlobalIfDefined(const char* name)
{
    KR_ASSERT_MAIN_THREAD();
    if (!state_) return;
    // Results are 0, so nothing is left on the stack either way.
    CallGlobalWith(*this, state_, globalCaller_, 0, GlobalCall{name, nullptr, true});
}

size_t GetLuaPoolSize()
{
    const krProperty& setting = krVariables.Get(u"LuaPoolSize");
    if (!setting.IsPresent()) return krLuaHost::kDefaultPoolSize;
    // The -1 handed to GetInt fails the size >= 0 test, as does any negative setting.
    const int32_t size = setting.GetInt(-1);
    // Example: 100000 is below kMinPoolSize (256 << 10 = 262144), so the warning is printed and
    // the 80 MiB default is kept.
    if (size >= 0 && size_t(size) >= krLuaHost::kMinPoolSize && size_t(size) <= krPoolLayout::kMaxPoolSize)
        return size_t(size);
    krConsoleHub::Printf(
        "^1LuaPoolSize %ls is not a usable size in bytes (%d to %d); the script pool keeps %d bytes",
        setting.GetValue(), uint64_t(krLuaHost::kMinPoolSize), uint64_t(krPoolLayout::kMaxPoolSize),
        uint64_t(krLuaHost::kDefaultPoolSize));
    return krLuaHost::kDefaultPoolSize;
}
