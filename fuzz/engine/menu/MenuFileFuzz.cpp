// A menu file read into a menu that then runs one frame, with the engine's menu
// functions running their lines on a script host: whatever the input, the
// reader ends, the frame runs and everything read goes with the menu.
#include "engine/menu/krMenu.h"
#include "engine/menuscript/krMenuFunctions.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "fuzz/engine/app/lua/ScriptFuzzHost.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"
#include "platform/os/RecordingWebPageOpenerStandIn.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Menus read their files only with a video device; one serves every input.
    static const bool device = []
    {
        krEngine::Global().Init(std::make_unique<D3D9Video>(gfx::Factory::Create()), nullptr, nullptr);
        return true;
    }();
    (void)device;
    static fuzz::ScriptFuzzHost scripts;
    static const bool functions = []
    {
        scriptHost = &scripts.Host();
        RegisterMenuFunctions(scripts.Host());
        // A web link clicked by an input must start no browser.
        static os::RecordingWebPageOpenerStandIn opener;
        os::SetWebPageOpener(&opener);
        return true;
    }();
    (void)functions;
    scripts.RenewBudget();
    fuzz::FuzzFiles files;
    files.Put(u"Menu\\Fuzz.krMenu", std::string_view(reinterpret_cast<const char*>(data), size));
    {
        krMenu menu(krString(u"Fuzz.krMenu"), true, false);
        FUZZ_CHECK(menu.stack.size() <= 1);
        menu.enabled = true;
        menu.ProcessInput();
        menu.Update(1.0f / 60.0f, 0);
        const float origin[2] = {0.0f, 0.0f};
        menu.Render(origin);
    }
    ClearMenuCache();
    return 0;
}
