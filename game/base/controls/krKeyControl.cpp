/*
 * Finds a key control's binding by menu name, accepting only that exact class and not subclasses.
 */
#include "game/base/controls/krKeyControl.h"

#include "engine/menu/krMenuFunc.h"

const krKeyBinding* krKeyControl::Find(const krString& name)
{
    krMessageReceiver* function = FindMenuFuncByName(name);
    if (!function || function->GetClassId() != ClassId) return nullptr;
    return &static_cast<krKeyControl*>(function)->binding;
}
