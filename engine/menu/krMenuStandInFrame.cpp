// Stand-in for the menu's frame operations until the menu system is built: they
// only record their arguments. Delete with krMenuStandIn.cpp.
#include "engine/core/base/krRecentLog.h"
#include "engine/menu/krMenuStandIn.h"

void krMenu::ProcessInput(float dt)
{
    AppendRecent(frameCalls, {'I', {dt, 0.0f}});
}

void krMenu::Update(float dt, int32_t hidden)
{
    AppendRecent(frameCalls, {'U', {dt, float(hidden)}});
}

void krMenu::Render(const float origin[2])
{
    AppendRecent(frameCalls, {'R', {origin[0], origin[1]}});
}
