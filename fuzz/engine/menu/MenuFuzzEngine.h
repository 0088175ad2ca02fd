#pragma once
// The engine the menu harnesses read their menus in, made once for every
// input: a video device (menus read their files only with one), the engine's
// menu functions running their lines on the script harness's host, and a web
// page opener that only records, so that no input starts a browser.
#include "engine/menuscript/krMenuFunctions.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "fuzz/engine/app/lua/ScriptFuzzHost.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tests/support/RecordingWebPageOpener.h"

#include <memory>

inline fuzz::ScriptFuzzHost& MenuFuzzEngine()
{
    static fuzz::ScriptFuzzHost scripts;
    static const bool made = []
    {
        krEngine::Global().Init(std::make_unique<D3D9Video>(gfx::raster::CreateFactory()), nullptr, nullptr);
        scriptHost = &scripts.Host();
        RegisterMenuFunctions(scripts.Host());
        static RecordingWebPageOpener opener;
        os::SetWebPageOpener(&opener);
        return true;
    }();
    (void)made;
    return scripts;
}
