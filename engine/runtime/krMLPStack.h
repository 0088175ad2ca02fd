#pragma once
// The MLPs that were current before the current one, bottom first, held by
// handle: an entry whose MLP its owner has deleted is gone, not dangling. Null
// entries stand for "no MLP" (the place of the first push). Every walk
// tolerates MLP operations that push onto or remove from the stack, or delete
// MLPs, while it runs: it reads the size again after every call and never
// touches an MLP after its OnRemoved returned.
#include "engine/runtime/krMLP.h"

#include <cstddef>
#include <vector>

class krMLPStack
{
public:
    void Push(krMLP* mlp) { entries_.push_back(krMLP::HandleOf(mlp)); }
    // The first entry equal to the MLP; nothing when it is not there.
    void Remove(krMLP* mlp);
    // Erases the entries whose MLP is gone; null entries stay.
    void EraseGone();

    // Drops (OnRemoved, then erase) the non-null entries below index end, bottom to
    // top; Persistent ones stay unless keepPersistent is false.
    void DropBelow(size_t end, bool keepPersistent);
    void DropAll(bool keepPersistent) { DropBelow(entries_.size(), keepPersistent); }

    // Index of the topmost non-null entry that covers the screen, or size() if none.
    size_t FindTopCover() const;

    // Update for every non-null entry with UpdateWhileCovered, bottom to top.
    void UpdateCovered(float dt);
    // Render for every non-null entry, bottom to top.
    void RenderAll();

    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // Null for a null entry and for one whose MLP is gone.
    krMLP* At(size_t index) const { return krMLP::FromHandle(entries_[index]); }
    // The MLP of the entry has been deleted since it was pushed.
    bool IsGone(size_t index) const { return entries_[index] != 0 && At(index) == nullptr; }
    krMLP* Top() const { return entries_.empty() ? nullptr : At(entries_.size() - 1); }

private:
    std::vector<krHandle> entries_;
};
