/*
 * The stack's walks resolve each handle again at every step, because MLP calls may delete MLPs or
 * change the stack mid-walk.
 */
#include "engine/runtime/krMLPStack.h"

#include <algorithm>

void krMLPStack::Remove(krMLP* mlp)
{
    const auto found = std::find(entries_.begin(), entries_.end(), krMLP::HandleOf(mlp));
    if (found != entries_.end()) entries_.erase(found);
}

void krMLPStack::EraseGone()
{
    // Handle 0 is a null entry and stays; only non-zero handles that no longer resolve are erased.
    std::erase_if(entries_,
                  [](krHandle handle) { return handle != 0 && krMLP::FromHandle(handle) == nullptr; });
}

void krMLPStack::DropBelow(size_t end, bool keepPersistent)
{
    size_t i = 0;
    // Example: [A, B persistent, C] with end 3 keeps only B: dropping A makes end 2 and moves B to
    // 0, B is skipped, then C at 1 is dropped.
    while (i < end && i < entries_.size())
    {
        const krHandle handle = entries_[i];
        krMLP* mlp = krMLP::FromHandle(handle);
        if (mlp == nullptr || (keepPersistent && mlp->HasFlag(krMLPFlag::Persistent)))
        {
            ++i;
            continue;
        }
        mlp->OnRemoved(); // may delete the MLP or change the stack
        // An entry still in place is erased there; otherwise it is searched for, and nothing is
        // erased if OnRemoved already removed it.
        if (i < entries_.size() && entries_[i] == handle)
            entries_.erase(entries_.begin() + std::ptrdiff_t(i));
        else if (const auto found = std::find(entries_.begin(), entries_.end(), handle);
                 found != entries_.end())
            entries_.erase(found);
        // The walk goes on with the entry that moved into this place.
        --end;
    }
}

size_t krMLPStack::FindTopCover() const
{
    for (size_t i = entries_.size(); i-- > 0;)
        if (krMLP* mlp = At(i); mlp != nullptr && mlp->Covers()) return i;
    return entries_.size();
}

void krMLPStack::UpdateCovered(float dt)
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (krMLP* mlp = At(i); mlp != nullptr && mlp->HasFlag(krMLPFlag::UpdateWhileCovered))
            mlp->Update(dt);
}

void krMLPStack::RenderAll()
{
    for (size_t i = 0; i < entries_.size(); ++i)
        if (krMLP* mlp = At(i)) mlp->Render();
}
