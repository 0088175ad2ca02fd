#include "game/fx/fields/krFieldBodySums.h"

namespace
{
constexpr size_t kFieldBodySumsLeastSlots = 64;

size_t FieldBodySlot(krHandle body, size_t mask)
{
    // Handles count up, so a multiplicative hash spreads neighbours apart.
    return size_t((body * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
} // namespace

void krFieldBodySums::AddToTable(krHandle body, krBody* pointer, const krVertex& added)
{
    if (sums_.empty()) firstDestroyedCount_ = krBody::DestroyedCount();
    if ((sums_.size() + 1) * 2 > slots_.size()) Grow();
    const size_t mask = slots_.size() - 1;
    for (size_t i = FieldBodySlot(body, mask);; i = (i + 1) & mask)
    {
        Slot& slot = slots_[i];
        if (slot.generation != generation_)
        {
            slot = {body, uint32_t(sums_.size()), generation_};
            sums_.push_back({body, pointer, krVertex{} + added, 1});
            return;
        }
        if (slot.body == body)
        {
            krFieldContactSum& sum = sums_[slot.index];
            sum.sum = sum.sum + added;
            ++sum.count;
            return;
        }
    }
}

void krFieldBodySums::Clear()
{
    sums_.clear();
    if (++generation_ != 0) return;
    // After 2^32 passes the oldest marks could pass for current ones.
    for (Slot& slot : slots_)
        slot.generation = 0;
    generation_ = 1;
}

void krFieldBodySums::Grow()
{
    slots_.assign(slots_.empty() ? kFieldBodySumsLeastSlots : slots_.size() * 2, Slot{});
    for (size_t i = 0; i < sums_.size(); ++i)
        Place(sums_[i].body, uint32_t(i));
}

void krFieldBodySums::Place(krHandle body, uint32_t index)
{
    const size_t mask = slots_.size() - 1;
    size_t i = FieldBodySlot(body, mask);
    while (slots_[i].generation == generation_)
        i = (i + 1) & mask;
    slots_[i] = {body, index, generation_};
}
