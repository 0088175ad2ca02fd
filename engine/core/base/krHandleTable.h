#pragma once
// The live objects of one handle family, by handle (never 0), in a flat table
// where a lookup is nearly always one probe.
#include "platform/os/IdTable.h"

#include <cstddef>
#include <cstdint>

class krHandleTable
{
public:
    // The object of a handle, null when it is not in the table (0 never is).
    void* Find(uint64_t handle) const
    {
        void* const* object = table_.Find(handle);
        return object ? *object : nullptr;
    }
    // The handle is not 0 and not in the table yet.
    void Insert(uint64_t handle, void* object) { table_.Set(handle, object); }
    void Erase(uint64_t handle) { table_.Erase(handle); }
    size_t Size() const { return table_.Size(); }

private:
    os::IdTable<void*> table_;
};
