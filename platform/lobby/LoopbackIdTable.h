#pragma once
// Users' ids to what a loopback keeps of them, found in one probe or a few on
// every packet; the id 0, which the table beneath cannot hold, is kept aside.
#include "platform/os/IdTable.h"

#include <cstdint>

namespace lobby
{

template <class Value> class LoopbackIdTable
{
public:
    // Null when the id has no entry.
    const Value* Find(uint64_t id) const
    {
        if (id == 0) return hasZero_ ? &zero_ : nullptr;
        return table_.Find(id);
    }
    // Adds the id, or gives it the new value.
    void Set(uint64_t id, Value value)
    {
        if (id != 0)
            table_.Set(id, value);
        else
        {
            zero_ = value;
            hasZero_ = true;
        }
    }
    void Erase(uint64_t id)
    {
        if (id != 0)
            table_.Erase(id);
        else
            hasZero_ = false;
    }
    void Clear()
    {
        table_.Clear();
        hasZero_ = false;
    }

private:
    os::IdTable<Value> table_;
    Value zero_{};
    bool hasZero_ = false;
};

} // namespace lobby
