// Stand-in for the menu's frame operations until the menu system is built: they
// only tell the watcher their arguments. Delete with krMenuStandIn.cpp.
#include "engine/menu/krMenuStandIn.h"

void krMenu::ProcessInput(float dt)
{
    Tell({'I', {dt, 0.0f}});
}

void krMenu::Update(float dt, int32_t hidden)
{
    Tell({'U', {dt, float(hidden)}});
}

void krMenu::Render(const float origin[2])
{
    Tell({'R', {origin[0], origin[1]}});
}

void krMenu::Tell(const FrameCall& call) const
{
    if (frameWatcher_) frameWatcher_(call);
}
