#pragma once
// The program's one Lua 5.1 interpreter. Its state allocates only from a fixed
// pool, so scripts have a hard memory ceiling and never touch the system heap;
// running out gives a script error, never a crash. Every error of a script ends
// as a console line in the script colour "^6". Main thread only.
#include "engine/app/lua/krLua.h"
#include "engine/core/base/krFormat.h"
#include "engine/core/base/krString.h"
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngineHooks.h"
#include "engine/vscript/nodes/krScriptLineRunner.h"

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

// Those that bind themselves to a host that may outlive them keep its weak handle.
class krLuaHost : public krEngineScriptRunner, public krScriptLineRunner, public krWeakTarget<krLuaHost>
{
public:
    // The scripts are sized for 40 MiB of 32-bit Lua objects; on 64 bits the
    // objects are about twice as large, and so is the pool.
    static constexpr size_t kDefaultPoolSize = size_t(80) << 20;
    // The smallest pool the setting may ask for. The program's own start-up
    // registrations take about a third of it, and a registration that finds no
    // memory ends the process before any script runs.
    static constexpr size_t kMinPoolSize = size_t(256) << 10;

    // Opens the base (with coroutine), table, math and string libraries only, and
    // the host's own globals. When the pool or the state cannot be had, a console
    // line says so and the host runs nothing.
    explicit krLuaHost(size_t poolSize = kDefaultPoolSize, krConsoleHub* hub = krConsoleHub::Global());
    // The program keeps its host to the end; tests close theirs.
    ~krLuaHost() override;
    krLuaHost(const krLuaHost&) = delete;
    krLuaHost& operator=(const krLuaHost&) = delete;

    // The host whose state this is (or a coroutine of it).
    static krLuaHost* FromState(lua_State* state);

    bool IsReady() const { return state_ != nullptr; }
    lua_State* GetState() const { return state_; }
    krConsoleHub* GetHub() const { return hub_; }
    int GetPoolUsedSize() const;
    int GetPoolMaxSize() const;

    // A global name for one function; command tables go through RegisterScriptCommands.
    void Register(lua_CFunction function, const char* name);
    // The null-terminated list into the global table tableName, or into the
    // globals themselves when tableName is null.
    void RegisterLibrary(const char* tableName, const luaL_Reg* functions);

    // Runs a script file found through the mounted file systems; the chunk is
    // named after the file. A missing file prints "<name> not found", one that is
    // there but cannot be read its reason, and no save of this run replaces it.
    // A file that does not compile runs its complete statements before the
    // fault; one that did not run whole is kept under a free name "<name>.bad",
    // "<name>.bad1"... when a save replaces it (Config.cfg).
    void RunFileUtf8(const char* fileName);
    void RunFile(const krString& fileName);

    // Run one line of script as a chunk named "line". On success the results
    // stay on the stack for the caller; on an error the message and then the
    // line itself are printed. Lines of any length are run whole.
    void RunString(int results, const krString& text);
    void RunUtf8(int results, const char* text);
    void RunBuffer(int results, const char* text, size_t length);
    // The line is formatted first (printf-style; see krFormat.h for the conversions).
    template <class... Args> void Runf(int results, const char* format, const Args&... args)
    {
        RunfV(results, format, krMakeFormatArgs(args...));
    }
    void RunfV(int results, const char* format, krFormatArgs args);

    // Protected call of the function the caller pushed below its arguments; on an
    // error prints it and returns false. Results stay on the stack on success.
    bool Call(int arguments, int results);
    // Calls the global of that name, with one string argument when one is given
    // (passed as a value, never spliced into script text).
    void CallGlobal(int results, const char* name, std::string_view argument);
    void CallGlobal(int results, const char* name);
    // Without results, and nothing at all when the script defines no such global.
    void CallGlobalIfDefined(const char* name);

    // The engine's end-of-frame command lines and the visual scripts' lines.
    void RunScriptLine(const krString& line) override { RunString(0, line); }
    // A raw set of the global (no metamethod runs); an error (no memory) is reported.
    void SetScriptNumber(const char* name, double value) override;

    // Prints the error value on top of the stack in the script colour and pops it.
    void ReportError();

    // Attaches the sink to the host's hub and keeps it while the host lives: the
    // log consoles that scripts open stay to the end.
    void AttachConsole(std::unique_ptr<krConsoleSink> sink);

private:
    static void* LuaPoolAlloc(void* host, void* block, size_t oldSize, size_t newSize);
    static int LuaPanic(lua_State* state);
    static int OpenState(lua_State* state);
    static int CallGlobalProtected(lua_State* state);

    static int CacheLine(lua_State* state);
    static int SetNumberProtected(lua_State* state);

    bool CreatePool(size_t poolSize);
    void RunLine(int results, std::string_view text);
    bool LoadLine(std::string_view text);
    void RunFileAs(const krString& name, const char* chunkName);
    // "<name> not found", or the reason a file that is there cannot be read.
    void ReportUnreadFile(const krString& name);
    // False when the chunk did not run whole.
    bool RunFileChunk(std::string_view bytes, const char* chunkName);
    bool CompilesAsChunk(std::string_view bytes, const char* chunkName);
    // Of the bytes before through, the complete statements that compile as one chunk.
    void RunCompleteStatements(std::string_view bytes, size_t through, const char* chunkName);

    krConsoleHub* hub_;
    // Destroyed after the state, so they hear its last lines; each unlinks itself.
    std::vector<std::unique_ptr<krConsoleSink>> consoles_;
    void* pool_ = nullptr;
    lua_State* state_ = nullptr;
    int globalCaller_ = LUA_NOREF;
    // Short lines compiled once: the game runs the same few every frame.
    int lineCache_ = LUA_NOREF;
    int cachedLines_ = 0;
};

// The program's host, made at start-up: new krLuaHost(GetLuaPoolSize()).
extern krLuaHost* scriptHost;

// The game layer's per-frame script call: OnUpdate(seconds) through the
// program's host, with the frame time taken out of the engine's time scale.
void CallScriptOnUpdate(float frameTime);

// The setting "LuaPoolSize" (bytes, given on the command line since the host
// exists before any script runs); the default when it is missing or unusable.
size_t GetLuaPoolSize();
