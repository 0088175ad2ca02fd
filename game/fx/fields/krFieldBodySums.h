#pragma once
// The contact points a field gathers in one collision pass, summed per body in
// the order bodies first touched it. A flat table finds a body's sum; it and
// the list keep their storage from pass to pass, so a pass that touches no
// more bodies than an earlier one allocates nothing.
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/math/krVertex.h"
#include "engine/physics/world/krBody.h"

#include <cstdint>
#include <span>
#include <vector>

struct krFieldContactSum
{
    krHandle body = 0;
    // The body as it was touched; trusted only while no body has gone since.
    krBody* pointer = nullptr;
    krVertex sum;
    int32_t count = 0;
};

class krFieldBodySums
{
public:
    // pointer is the body of the handle, or null to find it by its handle.
    void Add(krHandle body, krBody* pointer, const krVertex& point)
    {
        const krVertex added{point.x, point.y, point.z, 0.0f};
        // A pair's contact points come one after another.
        if (!sums_.empty() && sums_.back().body == body)
        {
            sums_.back().sum = sums_.back().sum + added;
            ++sums_.back().count;
            return;
        }
        AddToTable(body, pointer, added);
    }
    // The sum's body, null once it is gone. While no body at all has been
    // destroyed since the first record, the kept pointer is the body and no
    // lookup is needed.
    krBody* BodyOf(const krFieldContactSum& sum) const
    {
        if (sum.pointer && krBody::DestroyedCount() == firstDestroyedCount_) return sum.pointer;
        return krBody::FromHandle(sum.body);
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

    void AddToTable(krHandle body, krBody* pointer, const krVertex& added);
    void Grow();
    void Place(krHandle body, uint32_t index);

    std::vector<krFieldContactSum> sums_;
    std::vector<Slot> slots_; // a power of two, at most half full
    uint32_t generation_ = 1;
    uint64_t firstDestroyedCount_ = 0;
};
