#pragma once
// Stand-in for the menu system's function base until the menu system is built:
// the class menu functions derive from, and the update the menu elements send
// the functions attached to them once per menu update. Delete when the menu
// system's own base lands.
#include "engine/core/base/krClass.h"

class krGameMenuItem;

class krMenuFunction : public krMessageReceiver
{
    KR_CLASS(krMenuFunction, krMessageReceiver)
};

struct krGameMenuUpdateData
{
    krGameMenuItem* item = nullptr; // the element that carries the function
    float dt = 0.0f;                // the update's time step, in seconds
};
KR_MESSAGE_CLASS(krGameMenuUpdate, krGameMenuUpdateData)
