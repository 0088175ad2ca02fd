// Visual scripts: registering the node types, compiling "<name>.XML" into
// "<name>.XSC" and starting a compiled script in the running game.
#include "engine/app/commands/krAppCommands.h"
#include "engine/app/commands/krAppCommandsTables.h"
#include "engine/app/lua/krLuaHost.h"
#include "engine/core/math/krMatrix.h"
#include "engine/runtime/krGameAccess.h"
#include "engine/vscript/compiler/krScriptCompiler.h"
#include "engine/vscript/framework/krScriptMain.h"
#include "engine/vscript/framework/krScriptStage.h"
#include "engine/vscript/nodes/krScriptNodes.h"

// Builds the identity as a 3x4 matrix: value-initialisation zeroes every element, then ones go on
// the diagonal of the 3x3 part, so the translation column stays zero. The object argument is
// ignored.
void GetObjectContext(const void*, krMatrix34& context)
{
    context = krMatrix34{};
    for (int row = 0; row < 3; ++row)
        context.m[row][row] = 1.0f;
}

namespace
{

int ScriptInitCommand(lua_State*)
{
    RegisterScriptNodes();
    return 0;
}

void CompileScript(const char* name)
{
    const krString scriptName = krString::FromUtf8(name);
    krScriptCompiler compiler;
    // E.g. scriptcompile("intro") reads intro.XML and writes intro.XSC; the compiler exists only
    // for this call.
    compiler.ReadScriptXml(krString::Format(u"%ls.XML", scriptName));
    compiler.WriteCompiledScript(krString::Format(u"%ls.XSC", scriptName), 1);
}

int ScriptCompileCommand(lua_State* state)
{
    CompileScript(luaL_checkstring(state, 1));
    return 0;
}

// Handler for the Finished call-out: the call is accepted and nothing happens.
void IgnoreFinished(void*, krScheduler&) {}

void ProvideObjectContext(void* object, krScheduler&, void* value)
{
    GetObjectContext(object, *static_cast<krMatrix34*>(value));
}

void LoadScript(lua_State* state, const char* name)
{
    krScheduler* scheduler = GetGameScheduler();
    // No game scheduler, or no stage on it, counts as no running game; the command then only
    // reports this on the console.
    krScriptStage* stage = scheduler ? krScriptStage::Of(*scheduler) : nullptr;
    if (stage == nullptr)
    {
        krConsoleHub::Printf(krLuaHost::FromState(state)->GetHub(), "scriptload: no game is running");
        return;
    }
    // The game's stage keeps the script until the game layer ends.
    krScriptMain* script = krScriptMain::Create();
    stage->Adopt(*script);
    script->LoadCompiledScript(krString::Format(u"%ls.XSC", krString::FromUtf8(name)), *scheduler);
    script->BindCallOut(krString(u"Finished"), nullptr, &IgnoreFinished);
    // ObjectContext is supplied on request through ProvideObjectContext, which writes the identity
    // matrix into the value the script passes.
    script->BindDataIn(krString(u"ObjectContext"), &ProvideObjectContext, nullptr);
    // Entry is called only after both bindings, so the script starts with its call-out and its
    // data-in in place.
    script->CallIn(*scheduler, krString(u"Entry"));
    float timePercentage = 0.0f;
    script->ReadDataOut(*scheduler, krString(u"TimePercentage"), timePercentage);
}

int ScriptLoadCommand(lua_State* state)
{
    LoadScript(state, luaL_checkstring(state, 1));
    return 0;
}

constexpr krScriptCommand kVisualScriptCommands[] = {
    {"scriptinit", &ScriptInitCommand},
    {"scriptcompile", &ScriptCompileCommand},
    {"scriptload", &ScriptLoadCommand},
};

} // namespace

std::span<const krScriptCommand> GetAppVisualScriptCommands()
{
    return kVisualScriptCommands;
}
