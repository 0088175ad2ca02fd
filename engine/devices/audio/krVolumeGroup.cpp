/*
 * Keeps the volume tree. Each group holds raw pointers to its children, and each node points back
 * to its group. The destructors on both sides clear these links, so neither side keeps a dangling
 * one. Setting a group's volume re-applies each child's own volume, so an overriding SetVolume can
 * take in the new group factor. Four global groups live in one static array;
 * WireGlobalVolumeGroups hangs Sound and Spare under FX.
 */
#include "engine/devices/audio/krVolumeGroup.h"

#include <algorithm>

krVolumeNode::~krVolumeNode()
{
    if (parent_) parent_->Erase(this);
}

krVolumeGroup::~krVolumeGroup()
{
    for (krVolumeNode* child : children_)
        child->parent_ = nullptr;
}

void krVolumeGroup::SetVolume(float volume)
{
    StoreVolume(volume);
    // By index: a child's SetVolume never changes this list, but stay safe if it did.
    for (size_t i = 0; i < children_.size(); ++i)
        children_[i]->SetVolume(children_[i]->GetOwnVolume());
}

float krVolumeGroup::GetVolume() const
{
    const float own = GetOwnVolume();
    // Example: own 0.5 under a group at 0.8, whose root is at 0.5, gives 0.5 × 0.4 = 0.2.
    return GetParent() ? own * GetParent()->GetVolume() : own;
}

void krVolumeGroup::AddChild(krVolumeNode* node)
{
    // Leaving the old group first, even when it is this one, keeps a node from being listed twice.
    if (node->parent_) node->parent_->Erase(node);
    children_.push_back(node);
    node->parent_ = this;
    // Re-applying lets the node take in its new group's factor at once.
    node->SetVolume(node->GetOwnVolume());
}

void krVolumeGroup::RemoveChild(krVolumeNode* node)
{
    if (node->parent_ != this) return;
    Erase(node);
    node->parent_ = nullptr;
    node->SetVolume(node->GetOwnVolume());
}

void krVolumeGroup::Erase(krVolumeNode* node)
{
    const auto it = std::find(children_.begin(), children_.end(), node);
    if (it != children_.end()) children_.erase(it);
}

namespace
{

enum GlobalGroup
{
    FX,
    Sound,
    Spare,
    Music,
    GlobalGroupCount,
};

krVolumeGroup& Global(GlobalGroup group)
{
    // Destroyed last first: the FX group outlives its children.
    static krVolumeGroup groups[GlobalGroupCount];
    return groups[group];
}

} // namespace

krVolumeGroup& FXVolumeGroup()
{
    return Global(FX);
}

krVolumeGroup& SoundVolumeGroup()
{
    return Global(Sound);
}

krVolumeGroup& SpareVolumeGroup()
{
    return Global(Spare);
}

krVolumeGroup& MusicVolumeGroup()
{
    return Global(Music);
}

void WireGlobalVolumeGroups()
{
    FXVolumeGroup().AddChild(&SoundVolumeGroup());
    FXVolumeGroup().AddChild(&SpareVolumeGroup());
    SoundVolumeGroup().SetVolume(1.0f);
    SpareVolumeGroup().SetVolume(1.0f);
    // FX at 0.0 makes the product 0 for everything under Sound and Spare; Music stays a root,
    // untouched.
    FXVolumeGroup().SetVolume(0.0f);
}
