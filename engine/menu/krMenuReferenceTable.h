#pragma once
// The program-wide tables of named references that the sliding and fade
// functions move items by: one record per name, keyed by the name's
// case-insensitive hash, so that menu elements and scripts naming one
// reference in any letter case share its record. Main thread only.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <map>

template <class Record> class krMenuReferenceTable
{
public:
    // The record of the name, made with Record::Indexed when the name has none.
    Record& SetIndex(const krString& name, int32_t index)
    {
        const auto [found, made] = records_.try_emplace(name.Hash(), Record::Indexed(index));
        if (!made) found->second.index = index;
        return found->second;
    }
    // A name's record goes; the empty name takes every record.
    void Clear(const krString& name)
    {
        if (name.IsEmpty())
            records_.clear();
        else
            records_.erase(name.Hash());
    }
    // Null when the name has no record.
    Record* Find(const krString& name)
    {
        const auto found = records_.find(name.Hash());
        return found == records_.end() ? nullptr : &found->second;
    }
    std::map<uint32_t, Record>& Records() { return records_; }

private:
    std::map<uint32_t, Record> records_;
};
