#pragma once
// The records of one path search, found by their node: an open-addressing
// table keyed by the node's address, sized for the search's whole record
// store. It is only ever asked for one node, never walked, so no result
// depends on where nodes happen to lie in memory.
#include <cstdint>
#include <memory>
#include <vector>

struct krNetNode;
struct krPathRecord;

class krPathNodeTable
{
public:
    // capacity: the most records one search holds.
    explicit krPathNodeTable(size_t capacity);

    krPathRecord* Find(const krNetNode* node) const;
    // The node must not be in the table yet.
    void Insert(krPathRecord* record);
    // Forgets every record, in time proportional to the records inserted.
    void Clear();

private:
    struct Slot
    {
        const krNetNode* node = nullptr;
        krPathRecord* record = nullptr;
    };
    size_t Home(const krNetNode* node) const;

    std::unique_ptr<Slot[]> slots_;
    size_t mask_ = 0;
    unsigned shift_ = 0;
    std::vector<size_t> used_;
};
