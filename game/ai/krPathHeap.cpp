/*
 * Keeps the path finder's open records as a binary min-heap on f, with the smallest f at slot 0.
 * Push and Pop both end in Rise. Pop and Rebuild first sink a hole through SiftFromHole.
 */
#include "game/ai/krPathHeap.h"

#include "game/ai/krPathRecord.h"

void krPathHeap::Push(krPathRecord* record)
{
    slots_.push_back(record);
    Rise(slots_.size() - 1, 0, record);
}

krPathRecord* krPathHeap::Pop()
{
    krPathRecord* top = slots_.front();
    krPathRecord* last = slots_.back();
    slots_.pop_back();
    // Sifting runs only when a record is left, so popping the only record just empties the vector.
    if (!slots_.empty()) SiftFromHole(0, slots_.size(), last);
    return top;
}

void krPathHeap::Rebuild()
{
    const size_t count = slots_.size();
    // The inner slots are count/2 - 1 down to 0: for count 5 these are slot 1, then slot 0.
    for (size_t slot = count / 2; slot > 0;)
    {
        --slot;
        SiftFromHole(slot, count, slots_[slot]);
    }
}

void krPathHeap::SiftFromHole(size_t slot, size_t count, krPathRecord* record)
{
    size_t hole = slot;
    // The last slot whose both children lie inside the first count slots.
    const size_t lastFullParent = count >= 1 ? (count - 1) / 2 : 0;
    size_t child = hole;
    while (child < lastFullParent)
    {
        child = 2 * child + 2;
        if (slots_[child]->f > slots_[child - 1]->f) --child;
        slots_[hole] = slots_[child];
        hole = child;
    }
    // With an even count, the last parent has only a left child, at count - 1. For count 6, a hole
    // that reaches slot 2 takes slot 5's record.
    if (child == lastFullParent && count % 2 == 0)
    {
        slots_[hole] = slots_[count - 1];
        hole = count - 1;
    }
    Rise(hole, slot, record);
}

void krPathHeap::Rise(size_t hole, size_t top, krPathRecord* record)
{
    while (hole > top)
    {
        const size_t parent = (hole - 1) / 2;
        // A parent of equal f stops the climb, so a rising record never passes it.
        if (!(slots_[parent]->f > record->f)) break;
        slots_[hole] = slots_[parent];
        hole = parent;
    }
    slots_[hole] = record;
}
