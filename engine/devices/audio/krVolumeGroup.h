#pragma once
// Volume groups scale whole classes of sounds: a node's audible volume is its own
// volume times its group's volume, which is the product of the volumes from that
// group up to its root. Groups do not own their children.
#include "platform/audio/AudioFormat.h"

#include <cstdint>
#include <vector>

// The loudest a group may be set: its sounds' voices take no more.
inline constexpr float kMaxGroupVolume = audio::kMaxVoiceVolume;

class krVolumeGroup;

class krVolumeNode
{
public:
    krVolumeNode() = default;
    krVolumeNode(const krVolumeNode&) = delete;
    krVolumeNode& operator=(const krVolumeNode&) = delete;
    // Leaves its group.
    virtual ~krVolumeNode();

    virtual void SetVolume(float volume) { volume_ = volume; }
    virtual float GetVolume() const { return volume_; }

    // The volume a group re-applies to this node: the node's own, never scaled.
    float GetOwnVolume() const { return volume_; }
    krVolumeGroup* GetParent() const { return parent_; }

protected:
    void StoreVolume(float volume) { volume_ = volume; }

private:
    friend class krVolumeGroup;

    krVolumeGroup* parent_ = nullptr;
    float volume_ = 1.0f;
};

class krVolumeGroup : public krVolumeNode
{
public:
    krVolumeGroup() = default;
    // Its children belong to no group afterwards.
    ~krVolumeGroup() override;

    // Stores the volume, then re-applies every child's own volume so that the
    // new factor reaches the whole subtree at once.
    void SetVolume(float volume) override;
    // The product of the volumes from this group up to its root.
    float GetVolume() const override;

    // A node is in one group at most, once: a node that is in a group (this one
    // included) leaves it first. The node's volume is re-applied.
    void AddChild(krVolumeNode* node);
    // Only a child of this group leaves it; it then sounds at its own volume.
    void RemoveChild(krVolumeNode* node);

    const std::vector<krVolumeNode*>& GetChildren() const { return children_; }

private:
    friend class krVolumeNode;

    void Erase(krVolumeNode* node);

    std::vector<krVolumeNode*> children_;
};

// The program's groups, made on first use (no parent, volume 1.0, no children).
krVolumeGroup& FXVolumeGroup();
krVolumeGroup& SoundVolumeGroup();
krVolumeGroup& SpareVolumeGroup();
krVolumeGroup& MusicVolumeGroup();

// Puts the sound and spare groups under the FX group, at 1.0, and silences the
// FX group until the FX volume option is applied. The game-start commands call
// it when they are registered.
void WireGlobalVolumeGroups();
