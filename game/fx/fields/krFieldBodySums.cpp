#include "game/fx/fields/krFieldBodySums.h"

#include <algorithm>

std::span<const krFieldContactSum> krFieldBodySums::Sum()
{
    sums_.clear();
    // The kept pointers are the bodies while no body at all has gone since the first point.
    const bool trusted = krBody::DestroyedCount() == firstDestroyedCount_;
    summedDestroyedCount_ = krBody::DestroyedCount();
    const std::span<const Touch> touches(touches_.data(), count_);
    for (size_t i = 0; i < touches.size();)
    {
        const krHandle handle = touches[i].handle;
        krBody* body = trusted && touches[i].body ? touches[i].body : krBody::FromHandle(handle);
        // A pair's contact points come one after another: the run is one body's.
        size_t end = i + 1;
        while (end < touches.size() && touches[end].handle == handle)
            ++end;
        if (body)
        {
            // The body's mark is a hint only: another gatherer may have written it since.
            size_t slot = body->gatherSlot;
            if (slot >= sums_.size() || sums_[slot].body != handle)
            {
                slot = sums_.size();
                body->gatherSlot = uint32_t(slot);
                sums_.push_back({handle, body, krVertex{}, 0});
            }
            krFieldContactSum& sum = sums_[slot];
            // Point by point, as the pass gave them.
            krVertex total = sum.sum;
            for (size_t k = i; k < end; ++k)
                total = total + touches[k].point;
            sum.sum = total;
            sum.count += int32_t(end - i);
        }
        i = end;
    }
    return sums_;
}

void krFieldBodySums::Clear()
{
    count_ = 0;
    sums_.clear();
}

void krFieldBodySums::Grow()
{
    touches_.resize(std::max<size_t>(64, touches_.size() * 2));
}

std::vector<krFieldContactSum> krFieldBodySums::Copy() const
{
    std::vector<krFieldContactSum> sums;
    for (const Touch& touch : std::span<const Touch>(touches_.data(), count_))
    {
        auto found = std::find_if(sums.begin(), sums.end(),
                                  [&](const krFieldContactSum& sum) { return sum.body == touch.handle; });
        if (found == sums.end()) found = sums.insert(sums.end(), {touch.handle, touch.body, krVertex{}, 0});
        found->sum = found->sum + touch.point;
        ++found->count;
    }
    return sums;
}
