#include "game/forcefields/krFieldBodySums.h"

#include <algorithm>

inline krFieldContactSum* krFieldBodySums::SumOf(krBody* body, krHandle handle)
{
    // Its points are left out once the body is gone.
    if (!body) return nullptr;
    // The body's mark is a hint only: another gatherer may have written it since.
    size_t slot = body->gatherSlot;
    if (slot >= summed_ || sums_[slot].body != handle)
    {
        slot = summed_++;
        body->gatherSlot = uint32_t(slot);
        sums_[slot] = {handle, body, krVertex{}, 0};
    }
    return &sums_[slot];
}

std::span<const krFieldContactSum> krFieldBodySums::Sum()
{
    // Room for as many bodies as points, so that no sum added moves the others.
    if (sums_.size() < count_) sums_.resize(count_);
    summed_ = 0;
    // The kept pointers are the bodies while no body at all has gone since the first point.
    const bool trusted = krBody::DestroyedCount() == firstDestroyedCount_;
    summedDestroyedCount_ = krBody::DestroyedCount();
    // A pair's contact points come one after another: the sum of the body of
    // the run is kept at hand until the run ends, and added to point by point.
    krHandle last = 0;
    krFieldContactSum* open = nullptr;
    krVertex total;
    int32_t count = 0;
    for (const Touch& touch : std::span<const Touch>(touches_.data(), count_))
    {
        if (touch.handle != last)
        {
            if (open) *open = {open->body, open->pointer, total, count};
            last = touch.handle;
            open = SumOf(trusted && touch.body ? touch.body : krBody::FromHandle(touch.handle), touch.handle);
            if (open)
            {
                total = open->sum;
                count = open->count;
            }
        }
        total = total + touch.point;
        ++count;
    }
    if (open) *open = {open->body, open->pointer, total, count};
    return Sums();
}

void krFieldBodySums::Clear()
{
    count_ = 0;
    summed_ = 0;
}

void krFieldBodySums::AddGrowing(const Touch& touch)
{
    touches_.resize(std::max<size_t>(64, touches_.size() * 2));
    capacity_ = touches_.size();
    if (count_ == 0) firstDestroyedCount_ = krBody::DestroyedCount();
    touches_[count_++] = touch;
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
