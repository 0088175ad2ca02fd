// Stand-in for the menu's frame operations until the menu system is built: they
// only record their arguments. Delete with krMenuStandIn.cpp.
#include "engine/menu/krMenuStandIn.h"

void krMenu::ProcessInput(float dt)
{
    frameCalls.push_back({'I', {dt, 0.0f}});
}

void krMenu::Update(float dt, int32_t hidden)
{
    frameCalls.push_back({'U', {dt, float(hidden)}});
}

void krMenu::Render(const float origin[2])
{
    frameCalls.push_back({'R', {origin[0], origin[1]}});
}
