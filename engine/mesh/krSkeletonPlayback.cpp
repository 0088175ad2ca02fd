/*
 * Plays animations on a skeleton as a stack of layers. AddAnimation maps an animation's tracks to
 * bones and bone slots to tracks; Play or AdoptInstances then make layers, which Restart sets up.
 * Each Update advances every layer, drops layers hidden by a full replacing layer above them,
 * poses every bone of each layer, sums root motion and blends the layers into matrices_. played_
 * owns the layers made by Play, while instances_ also holds pointers into the caller's adopted
 * records. An animation must be added before it is played.
 */
#include "engine/mesh/krAnimation.h"
#include "engine/mesh/krSkeleton.h"

#include <algorithm>

namespace
{

// One update walks at most this many passes of a layer's frames; the rest of
// a longer step waits for the next update, so zero or negative durations cannot
// hold the frame.
constexpr int32_t kMaxPassesPerWalk = 64;

// NaN gives 0, since v > 0 is false for it.
float Clamp01(float v)
{
    return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
}

} // namespace

// What posing one layer reads for every bone, read once: poses written on the
// way would otherwise make each bone read them again.
struct krSkeleton::LayerPose
{
    krAnimationInstance& instance;
    const krAnimation& animation;
    // The layer's own pose per slot, indexed by bone index.
    krBonePose* poses;
    // The track for each slot, or -1 when the animation has none for it.
    const int32_t* trackOfSlot;
    // The root when its travel goes to the root motion, else null.
    const krBone* extractBone;
    int32_t frame;
    float time;
    bool loop;
};

void krSkeleton::AddAnimation(krAnimation* animation)
{
    auto entry = std::make_unique<krAnimationEntry>();
    entry->animation = animation;
    // Tracks whose name no bone carries keep a null bone.
    entry->boneMap.assign(size_t(animation->GetTrackCount()), nullptr);
    // Pre-order over the whole tree, so of two bones with one name the later wins.
    const auto map = [&](auto& self, std::vector<krBone>& bones) -> void
    {
        for (krBone& bone : bones)
        {
            const int32_t track = animation->FindTrack(bone.name);
            if (track >= 0) entry->boneMap[size_t(track)] = &bone;
            self(self, bone.children);
        }
    };
    map(map, bones_);
    entry->trackOfSlot.assign(matrices_.size(), -1);
    for (size_t t = 0; t < entry->boneMap.size(); ++t)
        if (const krBone* bone = entry->boneMap[t]) entry->trackOfSlot[size_t(bone->index)] = int32_t(t);
    animations_.push_back(std::move(entry));
}

void krSkeleton::RemoveAnimation(const krAnimation* animation)
{
    // Layer pointers go first, then the owned layers, and the entry goes last because layers point
    // to it.
    std::erase_if(instances_, [&](const krAnimationInstance* layer) { return layer->animation == animation; });
    std::erase_if(played_, [&](const auto& owned) { return owned->animation == animation; });
    std::erase_if(animations_, [&](const auto& entry) { return entry->animation == animation; });
}

const krAnimationEntry* krSkeleton::FindEntry(const krAnimation* animation) const
{
    for (const auto& entry : animations_)
        if (entry->animation == animation) return entry.get();
    return nullptr;
}

void krSkeleton::Play(krAnimation* animation, float startTime, int32_t loops, float fadeInTime, float speed)
{
    const krAnimationEntry* entry = FindEntry(animation);
    // An animation that was never added, or has no frames, plays nothing.
    if (!entry || animation->GetFrameCount() == 0) return;
    auto record = std::make_unique<krAnimationInstance>();
    record->animation = animation;
    record->startTime = startTime;
    record->loops = loops;
    record->fadeInTime = fadeInTime;
    record->speed = speed;
    record->createdByPlay = true;
    record->poses.assign(matrices_.size(), krBonePose());
    Restart(*record, *entry);
    // A later layer sits above earlier ones in the blend, and played_ keeps it alive.
    instances_.push_back(record.get());
    played_.push_back(std::move(record));
}

void krSkeleton::AdoptInstances(std::span<krAnimationInstance> records)
{
    for (krAnimationInstance& record : records)
    {
        const krAnimationEntry* entry = FindEntry(record.animation);
        if (!entry || record.animation->GetFrameCount() == 0) continue;
        record.poses.resize(matrices_.size());
        Restart(record, *entry);
        // Only a pointer is kept, so the caller's records must outlive their place in instances_.
        instances_.push_back(&record);
    }
}

void krSkeleton::Restart(krAnimationInstance& instance, const krAnimationEntry& entry)
{
    instance.entry = &entry;
    // A zero fade starts at full blend. Otherwise blend climbs from 0 at 1 / fadeInTime per unit
    // of step; a fade of 0.5 gives a rate of 2.
    instance.blend = instance.fadeInTime != 0.0f ? 0.0f : 1.0f;
    instance.fadeRate = instance.fadeInTime != 0.0f ? 1.0f / instance.fadeInTime : 0.0f;
    // startTime counts from the start of frame 0, and Advance walks forward from there.
    instance.elapsed = instance.time = instance.startTime;
    instance.frame = 0;
    instance.loopsDone = 0.0f;
    // Without a root bone, or a root track in this animation, no root displacement or start is
    // taken.
    const int32_t rootTrack = rootBone_ ? entry.trackOfSlot[size_t(rootBone_->index)] : -1;
    if (rootTrack < 0) return;
    krVertex first, last;
    instance.animation->GetTrackEnds(rootTrack, first, last);
    // The travel of one full pass, added once per finished loop while posing.
    instance.rootDisplacement = last - first;
    krQuaternion unused;
    // rootStart is the root's position at frame 0, time 0, sampled without looping.
    instance.animation->Sample(rootTrack, 0, 0.0f, instance.rootStart, unused, false);
    instance.rootPosition = instance.rootStart;
}

void krSkeleton::ClearInstances()
{
    instances_.clear();
    played_.clear();
}

void krSkeleton::Update(float step)
{
    // All layers advance before the drop so that their effectiveWeight values are current.
    for (krAnimationInstance* instance : instances_)
        Advance(*instance, step);
    DropHiddenLayers();
    // With no layers, matrices_ and rootMotion_ keep their previous values.
    if (instances_.empty()) return;

    for (krAnimationInstance* instance : instances_)
    {
        const LayerPose layer{*instance,
                              *instance->animation,
                              instance->poses.data(),
                              instance->entry->trackOfSlot.data(),
                              rootMotionFlag_ ? rootBone_ : nullptr,
                              instance->frame,
                              instance->time,
                              instance->loops != 0};
        // Each top-level bone starts from identity.
        for (const krBone& bone : bones_)
            PoseBone(layer, bone, krMatrix34::Identity, krQuaternion::Identity);
    }

    rootMotion_ = krVertex::Zero;
    // Each layer's travel is weighted by its unclamped effectiveWeight. Travel (2,0,0) at weight 1
    // plus (0,0,4) at weight 0.5 gives (2,0,2).
    for (const krAnimationInstance* instance : instances_)
        rootMotion_ =
            rootMotion_ + (instance->rootPosition - instance->rootStart) * instance->effectiveWeight;

    Blend();
}

void krSkeleton::Advance(krAnimationInstance& instance, float step) const
{
    const auto& frames = instance.animation->GetData().frames;
    const int32_t count = int32_t(frames.size());
    // With loops at zero the frames are not walked; time only grows.
    if (count > 0 && instance.loops != 0)
    {
        for (int32_t walked = 0; walked < kMaxPassesPerWalk * count; ++walked)
        {
            const float stored = frames[size_t(instance.frame)].duration;
            const float duration = stored > 0.0f ? stored : 0.0f; // NaN too
            // This also stops on a NaN time.
            if (!(instance.time >= duration)) break;
            instance.time -= duration;
            ++instance.frame;
            // The last frame is only the target of the one before; it is never played.
            if (instance.frame >= count - 1)
            {
                // -1 loops forever, while other counts go down once per wrap. When a count reaches
                // zero the frame stays on the last one; with loops 1 and 5 frames it stays at 4.
                if (instance.loops != -1 && --instance.loops == 0) break;
                // Finished passes, which PoseBone uses to carry the root's travel over.
                instance.loopsDone += 1.0f;
                instance.frame = 0;
                instance.elapsed = 0.0f;
            }
        }
    }
    // Time grows after the walk, so this step's frames are walked at the next update.
    const float d = instance.speed * step;
    instance.elapsed += d;
    if (count > 0) instance.frame %= count;
    instance.time += d;
    // The fade uses the unscaled step, so speed does not change its length.
    if (instance.blend != 1.0f) instance.blend = std::min(instance.blend + instance.fadeRate * step, 1.0f);
    instance.effectiveWeight = instance.blend * instance.weight;
}

void krSkeleton::DropHiddenLayers()
{
    // This scans from the top layer down to index 1. The first layer at full weight that replaces
    // hides everything below it. Layer 0 has nothing below it.
    for (size_t i = instances_.size(); i-- > 1;)
    {
        const krAnimationInstance* layer = instances_[i];
        if (layer->effectiveWeight != 1.0f || !layer->replace) continue;
        for (size_t below = 0; below < i; ++below)
            if (instances_[below]->createdByPlay)
                std::erase_if(played_, [&](const auto& owned) { return owned.get() == instances_[below]; });
        // The replacing layer becomes the front, the base of Blend.
        instances_.erase(instances_.begin(), instances_.begin() + std::ptrdiff_t(i));
        return;
    }
}

void krSkeleton::PoseBone(const LayerPose& layer, const krBone& bone, const krMatrix34& parent,
                          const krQuaternion& parentRotation) const
{
    krBonePose& pose = layer.poses[size_t(bone.index)];
    const int32_t track = layer.trackOfSlot[size_t(bone.index)];
    const bool extract = &bone == layer.extractBone;
    krAnimationInstance& instance = layer.instance;
    if (track < 0)
    {
        pose.position = krVertex::Zero;
        pose.rotation = krQuaternion::Identity;
        if (extract) instance.rootPosition = krVertex::Zero;
    }
    else if (extract)
    {
        // The root keeps its animated turn; its travel goes to the root motion.
        layer.animation.Sample(track, layer.frame, layer.time, instance.rootPosition, pose.rotation, false);
        pose.position = krVertex::Zero;
    }
    else
    {
        layer.animation.Sample(track, layer.frame, layer.time, pose.position, pose.rotation, layer.loop);
    }
    // parent * [R(rotation) | position], with the rotations kept as quaternions.
    const krQuaternion boneRotation = parentRotation * pose.rotation;
    // Rotations accumulate down the tree as quaternions, and the position is placed by the
    // parent's matrix.
    pose.matrix = krMatrix34::FromRotation(boneRotation.ToMatrix(), parent.TransformPoint(pose.position));
    boxOfSlot_[size_t(bone.index)].BoneToBox(pose.matrix, boneRotation, pose.position, pose.rotation);
    // A sampled root position of (3,0,0) with displacement (10,0,0) and two loops done becomes
    // (23,0,0).
    if (extract)
        instance.rootPosition = instance.rootPosition + instance.rootDisplacement * instance.loopsDone;
    for (const krBone& child : bone.children)
        PoseBone(layer, child, pose.matrix, boneRotation);
}

void krSkeleton::Blend()
{
    // Update returns before this when there are no layers, so front exists.
    const krAnimationInstance& base = *instances_.front();
    for (size_t q = 0; q < matrices_.size(); ++q)
    {
        // The base layer's pose is taken as it is, whatever its weight.
        krVertex p = base.poses[q].position;
        krQuaternion r = base.poses[q].rotation;
        for (size_t j = 1; j < instances_.size(); ++j)
        {
            const krAnimationInstance& layer = *instances_[j];
            const krBonePose& pose = layer.poses[q];
            // The position lerps with the weight clamped to 0 to 1, while the rotation gets the
            // raw weight. A weight of 0.25 from (0,0,0) toward (4,0,0) gives (1,0,0).
            p = p + (pose.position - p) * Clamp01(layer.effectiveWeight);
            r.Slerp(r, pose.rotation, layer.effectiveWeight);
        }
        // Each bone's frame goes straight back to its own matrix; no bone reads another's.
        matrices_[q] = boxOfSlot_[q].BoxToBone(p, r);
    }
}
