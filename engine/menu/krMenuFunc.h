#pragma once
// The menu-function registry: the one object that serves each menu-function
// class, found by a 32-bit key, the class id of its class or the class-id hash
// of an alias it was registered under (one key space for both). Items keep the
// key and look the object up at every use. The registry owns nothing; the first
// registration of a key stays. Main thread only.
#include "engine/core/base/krMessageReceiver.h"
#include "engine/core/base/krString.h"

#include <cstdint>

// Under the object's class id.
void RegisterMenuFunc(krMessageReceiver* function);
// Under the hash of the name.
void RegisterMenuFuncAs(krMessageReceiver* function, const krString& name);
// Removes the entry of the object's class id when it holds this object, so an
// object that never got the key takes nobody else's entry.
void UnregisterMenuFunc(krMessageReceiver* function);
// Removes the entry of the name's hash, whoever holds it.
void UnregisterMenuFuncByName(const krString& name);
// Null when nothing is registered under the key.
krMessageReceiver* FindMenuFunc(uint32_t classId);
krMessageReceiver* FindMenuFuncByName(const krString& name);

// Changes with every registration and removal (never 0), so that a lookup
// kept from an earlier generation is known to be stale.
uint32_t GetMenuFuncGeneration();

// The key of a name: its UTF-8 bytes hashed as a class name is.
uint32_t MenuFuncKey(const krString& name);
