#pragma once
// The contact points a field gathers in one collision pass, summed per body in
// the order bodies first touched it. A flat table finds a body's sum; it and
// the list keep their storage from pass to pass, so a pass that touches no
// more bodies than an earlier one allocates nothing.
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <span>
#include <vector>

struct krFieldContactSum
{
    krHandle body = 0;
    krVertex sum;
    int32_t count = 0;
};

class krFieldBodySums
{
public:
    void Add(krHandle body, const krVertex& point)
    {
        const krVertex added{point.x, point.y, point.z, 0.0f};
        // A pair's contact points come one after another.
        if (!sums_.empty() && sums_.back().body == body)
        {
            sums_.back().sum = sums_.back().sum + added;
            ++sums_.back().count;
            return;
        }
        AddToTable(body, added);
    }
    void Clear();
    bool Empty() const { return sums_.empty(); }
    std::span<const krFieldContactSum> Sums() const { return sums_; }
    std::vector<krFieldContactSum> Copy() const { return sums_; }

private:
    struct Slot
    {
        krHandle body = 0;
        uint32_t index = 0;
        uint32_t generation = 0; // the slot is free unless it is the table's
    };

    void AddToTable(krHandle body, const krVertex& added);
    void Grow();
    void Place(krHandle body, uint32_t index);

    std::vector<krFieldContactSum> sums_;
    std::vector<Slot> slots_; // a power of two, at most half full
    uint32_t generation_ = 1;
};
