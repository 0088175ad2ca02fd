#pragma once
// Menu functions: the objects that give menu items behaviour. A prototype of each
// function class is registered under its class id, so that menu files can attach
// it to items by class name; an item keeps its functions in attachment order.
// Until the menu system is built, krMenuFuncStandIn.cpp stands in for it.
#include "engine/core/base/krMessageReceiver.h"
#include "engine/menu/krGameMenuItem.h"

#include <cstdint>

// The prototype is not owned; the newest registration of a class id wins.
void RegisterMenuFunc(krMessageReceiver* prototype);
// Forgets the prototype if it is still the one registered under its class id.
void UnregisterMenuFunc(krMessageReceiver* prototype);
// Null when no prototype is registered under the id.
krMessageReceiver* FindMenuFunc(int32_t classId);

// Receivers that answer under a name of their choosing, filed under the class
// id of the name; the newest one under a hash is found first, before a
// prototype of that id. Not owned.
void RegisterMenuFuncByName(krMessageReceiver* receiver, const krString& name);
// Forgets every receiver filed under the name's hash, whoever filed it.
void UnregisterMenuFuncByName(const krString& name);
// Null when nothing answers under the name.
krMessageReceiver* FindMenuFuncByName(const krString& name);

// Asks the item's functions for its text (krMenuText) and shows what they answer.
void RefreshMenuItemText(krGameMenuItem& item);
