#pragma once
// The engine the menu harnesses read their menus in, made once for every
// input: a video device (menus read their files only with one) and the
// engine's menu functions running their lines on the script harness's host.
#include "engine/menuscript/krMenuFunctions.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "fuzz/engine/app/lua/ScriptFuzzHost.h"

#include <memory>

inline fuzz::ScriptFuzzHost& MenuFuzzEngine()
{
    static fuzz::ScriptFuzzHost scripts;
    static const bool made = []
    {
        krEngine::Global().Init(std::make_unique<D3D9Video>(gfx::Factory::Create()), nullptr, nullptr);
        scriptHost = &scripts.Host();
        RegisterMenuFunctions(scripts.Host());
        return true;
    }();
    (void)made;
    return scripts;
}
