#pragma once
// The named containers of one game's effects that are in a scene, by their
// class id and the hash of their name. The first container of a key keeps
// it; leaving erases the key whichever container holds it. Main thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>

class krMessageReceiver;

class krContainerTable
{
public:
    // False (nothing changes) when the key is taken.
    bool Enter(int32_t classId, uint32_t key, krMessageReceiver* container)
    {
        return entries_.emplace(Key{classId, key}, container).second;
    }
    void Leave(int32_t classId, uint32_t key) { entries_.erase(Key{classId, key}); }
    // Null when no container holds the key.
    krMessageReceiver* Find(int32_t classId, uint32_t key) const
    {
        const auto found = entries_.find(Key{classId, key});
        return found == entries_.end() ? nullptr : found->second;
    }
    size_t Size() const { return entries_.size(); }

private:
    using Key = std::pair<int32_t, uint32_t>;
    std::map<Key, krMessageReceiver*> entries_;
};
