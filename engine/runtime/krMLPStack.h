#pragma once
// The MLPs that were current before the current one, bottom first. Entries are not
// owned and may be null (the place of "no MLP" when the first one was pushed).
// Every walk tolerates MLP operations that push onto or remove from the stack
// while it runs: it reads the size again after every call and never touches an
// MLP after its OnRemoved returned.
#include "engine/runtime/krMLP.h"

#include <cstddef>
#include <vector>

class krMLPStack
{
public:
    void Push(krMLP* mlp) { entries_.push_back(mlp); }
    // The first entry equal to the MLP; nothing when it is not there.
    void Remove(krMLP* mlp);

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
    krMLP* At(size_t index) const { return entries_[index]; }
    krMLP* Top() const { return entries_.empty() ? nullptr : entries_.back(); }

private:
    std::vector<krMLP*> entries_;
};
