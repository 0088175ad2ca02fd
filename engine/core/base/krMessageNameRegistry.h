#pragma once
// The program's map from message class ids to class names. Senders and message
// records enter their class once, the first time it is sent or built; nothing
// in delivery reads it.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <mutex>

// Keeps the first name entered for an id.
void RegisterMessageName(int32_t classId, const krString& name);
// Empty when the id was never entered.
krString FindMessageName(int32_t classId);

// Enters the message class M once per program run.
template <class M> void EnterMessageNameOnce()
{
    static std::once_flag entered;
    std::call_once(entered, [] { RegisterMessageName(M::ClassId, M::ClassName()); });
}

// A member that enters M when its record is built, for records that stay
// aggregates; give it a default member initializer so that brace lists may
// leave it out.
template <class M> struct krMessageNameEntry
{
    krMessageNameEntry() { EnterMessageNameOnce<M>(); }
};
