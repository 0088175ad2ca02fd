#pragma once
// A video device in the program's engine while the object lives: menus read
// their files only when the engine has one.
#include "engine/runtime/krEngine.h"
#include "tests/support/krVideoTestRig.h"

class MenuTestVideo
{
public:
    MenuTestVideo() { krEngine::Global().Init(MakeTestVideo(), nullptr, nullptr); }
    ~MenuTestVideo() { krEngine::Global().ReleaseDevices(); }
    MenuTestVideo(const MenuTestVideo&) = delete;
    MenuTestVideo& operator=(const MenuTestVideo&) = delete;
};
