#pragma once
// The open list of the path finder: a binary min-heap on f over records it
// does not own. Its rules decide which of several records with equal f comes
// out first, so paths found through ties stay the same on every run:
// - a pushed record rises while its parent's f is strictly greater;
// - a pop lets the root's hole sink to the bottom, filled at each level from
//   the child with the smaller f (the right one when both are equal), then the
//   former last record fills it and rises as a push does;
// - a rebuild sifts every inner slot, last first, by the same sinking and a
//   rise that stops at the slot.
#include <cstdint>
#include <vector>

struct krPathRecord;

class krPathHeap
{
public:
    void Reserve(size_t capacity) { slots_.reserve(capacity); }
    bool Empty() const { return slots_.empty(); }
    size_t Size() const { return slots_.size(); }
    void Clear() { slots_.clear(); }

    void Push(krPathRecord* record);
    krPathRecord* Pop();
    // Restores the order after a record's f fell in place.
    void Rebuild();

private:
    // Sinks the hole at slot to the bottom of the first count slots and puts
    // record there, letting it rise no higher than slot.
    void SiftFromHole(size_t slot, size_t count, krPathRecord* record);
    void Rise(size_t hole, size_t top, krPathRecord* record);

    std::vector<krPathRecord*> slots_;
};
