// A compiled visual script loaded as the program's scriptload loads it, entered
// and run for two seconds of game steps with two player cameras: whatever the
// file holds, the loader ends, the nodes run within their bounds and the script
// goes with its stage, nothing of it left in the scheduler.
#include "engine/vscript/framework/krScriptCameraHost.h"
#include "engine/vscript/framework/krScriptMain.h"
#include "engine/vscript/framework/krScriptStage.h"
#include "engine/vscript/nodes/krScriptNodes.h"
#include "engine/vscript/nodes/krScriptProfileOutput.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"

#include <cmath>
#include <string_view>

namespace
{

class FuzzCameras : public krScriptCameraHost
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

void Ignore(void*, krScheduler&) {}

void ProvideIdentity(void*, krScheduler&, void* value)
{
    *static_cast<krMatrix34*>(value) = krMatrix34::Identity;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool registered = []
    {
        RegisterScriptNodes();
        SetScriptProfileOutput([](std::string_view) {});
        return true;
    }();
    (void)registered;
    fuzz::FuzzFiles files;
    files.Put(u"Fuzz.XSC", std::string_view(reinterpret_cast<const char*>(data), size));
    FuzzCameras cameras;
    krScheduler scheduler;
    {
        krScriptStage stage(scheduler, &cameras);
        krScriptMain* script = krScriptMain::Create();
        stage.Adopt(*script);
        script->LoadCompiledScript(krString(u"Fuzz.XSC"), scheduler);
        script->BindCallOut(krString(u"Finished"), nullptr, &Ignore);
        script->BindDataIn(krString(u"ObjectContext"), &ProvideIdentity, nullptr);
        script->CallIn(scheduler, krString(u"Entry"));
        for (int tick = 0; tick < 120; ++tick)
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
    return 0;
}
