#pragma once
// Stand-in for the visibility node until the world is built: its entries and
// the lookup by pass key, nothing read or written. Delete when krVisNode lands.
#include <cstdint>
#include <vector>

class krMessageReceiver;
class krVisNode;

// What a pass from a node tests and sees, for one pass key. Nothing is owned.
struct krVisEntry
{
    int32_t key = 0;
    std::vector<krMessageReceiver*> objects;
    std::vector<krVisNode*> visibleNodes;
};

class krVisNode
{
public:
    // The first entry with the key, or a shared empty entry.
    const krVisEntry& FindEntry(int32_t key) const
    {
        for (const krVisEntry& entry : entries)
            if (entry.key == key) return entry;
        static const krVisEntry empty;
        return empty;
    }

    std::vector<krVisEntry> entries;
};
