#pragma once
// The contact points a field gathers in one collision pass, kept as they come
// in one flat list and summed per body in one sweep by the update, bodies in
// the order they first touched it. The lists keep their storage from pass to
// pass, so a pass that touches no more than an earlier one allocates nothing.
#include "engine/core/base/krWeakHandle.h"
#include "engine/core/math/krVertex.h"
#include "engine/physics/world/krBody.h"

#include <cstdint>
#include <span>
#include <vector>

struct krFieldContactSum
{
    krHandle body = 0;
    // The body as it was when summed; trusted only while no body has gone since.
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
        if (count_ == capacity_) [[unlikely]]
        {
            AddGrowing({pointer, body, point});
            return;
        }
        if (count_ == 0) firstDestroyedCount_ = krBody::DestroyedCount();
        touches_[count_++] = {pointer, body, point};
    }
    // Sums the points per body; the points of bodies gone since are left out.
    // Main thread: marks each body with the place of its sum.
    std::span<const krFieldContactSum> Sum();
    // The sums of the last Sum.
    std::span<const krFieldContactSum> Sums() const { return {sums_.data(), summed_}; }
    // The sum's body, null once it is gone.
    krBody* BodyOf(const krFieldContactSum& sum) const
    {
        if (krBody::DestroyedCount() == summedDestroyedCount_) return sum.pointer;
        return krBody::FromHandle(sum.body);
    }
    // Forgets the points and the sums.
    void Clear();
    bool Empty() const { return count_ == 0; }
    // The points so far summed by handle, without looking at the bodies.
    std::vector<krFieldContactSum> Copy() const;

private:
    struct Touch
    {
        krBody* body;
        krHandle handle;
        krVertex point;
    };

    // Add when the room is used up.
    [[gnu::noinline]] void AddGrowing(const Touch& touch);
    // The body's sum, added at the end for a body not summed yet; null for none.
    inline krFieldContactSum* SumOf(krBody* body, krHandle handle);

    // The first count_ are this pass's; the rest is room kept.
    std::vector<Touch> touches_;
    size_t count_ = 0;
    size_t capacity_ = 0;
    // The first summed_ are the last Sum's; the rest is room kept.
    std::vector<krFieldContactSum> sums_;
    size_t summed_ = 0;
    uint64_t firstDestroyedCount_ = 0;
    uint64_t summedDestroyedCount_ = 0;
};
