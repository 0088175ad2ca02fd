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

// The same registry by name: under the id the class-id rule gives for the
// name's UTF-8 bytes. The object is not owned; a later registration under the
// same id replaces it.
void RegisterMenuFuncByName(krMessageReceiver* function, const krString& name);
// Erases the entry under the name's id, whoever registered it.
void UnregisterMenuFuncByName(const krString& name);
// Null when nothing is registered under the name's id.
krMessageReceiver* FindMenuFuncByName(const krString& name);

// Asks the item's functions for its text (krMenuText) and shows what they answer.
void RefreshMenuItemText(krGameMenuItem& item);
