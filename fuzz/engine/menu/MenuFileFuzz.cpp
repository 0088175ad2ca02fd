// A menu file read into a menu that then runs ten frames, with the engine's menu
// functions running their lines on a script host: whatever the input, the
// reader ends, the frame runs and everything read goes with the menu.
#include "engine/menu/krMenu.h"
#include "engine/menu/krMenuFile.h"
#include "fuzz/engine/menu/MenuFuzzEngine.h"
#include "fuzz/support/FuzzCheck.h"
#include "fuzz/support/FuzzFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ScriptFuzzHost& scripts = MenuFuzzEngine();
    scripts.RenewBudget();
    fuzz::FuzzFiles files;
    files.Put(u"Menu\\Fuzz.krMenu", std::string_view(reinterpret_cast<const char*>(data), size));
    {
        krMenu menu(krString(u"Fuzz.krMenu"), true, false);
        FUZZ_CHECK(menu.stack.size() <= 1);
        menu.enabled = true;
        // Ten frames, so that what the functions animate runs its course and lists
        // filled by their items function are stepped and drawn again.
        for (uint32_t frame = 0; frame < 10; ++frame)
        {
            menu.ProcessInput();
            menu.Update(1.0f / 60.0f, frame);
            const float origin[2] = {0.0f, 0.0f};
            menu.Render(origin);
        }
    }
    ClearMenuCache();
    return 0;
}
