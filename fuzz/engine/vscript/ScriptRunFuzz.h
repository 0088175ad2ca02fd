#pragma once
// What the visual-script harnesses share: a compiled script loaded as the
// program's scriptload loads it, entered and run for some game steps with two
// player cameras, and a source compiled as scriptcompile compiles it. Whatever the file holds, the loader
// ends, the nodes run within their bounds and the script goes with its stage, nothing of it left in the
// scheduler.
#include "engine/core/io/krMemoryStream.h"
#include "engine/vscript/compiler/krScriptCompiler.h"
#include "engine/vscript/framework/krScriptCameraHost.h"
#include "engine/vscript/framework/krScriptMain.h"
#include "engine/vscript/framework/krScriptStage.h"
#include "engine/vscript/nodes/krScriptNodes.h"
#include "engine/vscript/nodes/krScriptProfileOutput.h"
#include "fuzz/support/FuzzCheck.h"

#include <string>
#include <string_view>

namespace fuzz
{

class ScriptFuzzCameras : public krScriptCameraHost
{
public:
    int32_t GetPlayerCameraCount() const override { return 2; }
    void PlacePlayerCamera(int32_t slot, const krVertex&, const krQuaternion&, float) override
    {
        FUZZ_CHECK(slot >= 0 && slot < 2);
    }
    const void* GetScriptedCamera() const override { return owner; }
    void SetScriptedCamera(const void* camera) override { owner = camera; }

    const void* owner = nullptr;
};

inline void RegisterScriptNodesOnce()
{
    static const bool registered = []
    {
        RegisterScriptNodes();
        SetScriptProfileOutput([](std::string_view) {});
        return true;
    }();
    (void)registered;
}

// The compiled bytes of the source of that name in the mounted files; none
// when the link step refuses it.
inline std::string CompileScriptSource(const krString& fileName)
{
    RegisterScriptNodesOnce();
    krScriptCompiler compiler;
    compiler.ReadScriptXml(fileName);
    krMemoryWriteStream out;
    if (compiler.Link()) compiler.Write(out);
    return std::string(out.GetBytes().begin(), out.GetBytes().end());
}

// Loads the compiled script of that name from the mounted files and runs it.
inline void RunFuzzedScript(const krString& fileName, int ticks)
{
    RegisterScriptNodesOnce();
    ScriptFuzzCameras cameras;
    krScheduler scheduler;
    {
        krScriptStage stage(scheduler, &cameras);
        krScriptMain* script = krScriptMain::Create();
        stage.Adopt(*script);
        script->LoadCompiledScript(fileName, scheduler);
        script->BindCallOut(krString(u"Finished"), nullptr, [](void*, krScheduler&) {});
        script->BindDataIn(
            krString(u"ObjectContext"),
            [](void*, krScheduler&, void* value) { *static_cast<krMatrix34*>(value) = krMatrix34::Identity; },
            nullptr);
        script->CallIn(scheduler, krString(u"Entry"));
        for (int tick = 0; tick < ticks; ++tick)
        {
            float share = 0.0f;
            script = stage.GetScriptCount() != 0 ? script : nullptr;
            if (script) script->ReadDataOut(scheduler, krString(u"TimePercentage"), share);
            scheduler.Tick(1.0f / 60.0f);
        }
    }
    FUZZ_CHECK(cameras.owner == nullptr);
    // Nothing the script queued may run after it.
    for (int tick = 0; tick < 600; ++tick)
        scheduler.Tick(1.0f / 60.0f);
}

} // namespace fuzz
