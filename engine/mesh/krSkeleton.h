#pragma once
// The skinned-mesh object: a bone tree read from a skeleton file, the mesh drawn
// with it, one model-space matrix per bone, and the animation player that poses
// those matrices. Before each draw the matrices, placed by the object's world
// transform, go to the mesh's parameters "WorldArray" (this frame) and
// "PrevWorldArray" (the last frame the object was drawn in).
//
// Playback: animations are registered first, which maps their tracks to bones by
// name. Each playing animation is a layer with its own time, speed, loops, fade-in
// and weight; the first layer is the base and every later one blends over the
// result. Update advances the layers, drops those a fully blended replacing layer
// hides, poses every bone per layer and blends the poses on bone boxes. Update
// allocates nothing.
#include "engine/core/base/krString.h"
#include "engine/core/math/krMatrix.h"
#include "engine/core/math/krVertex.h"
#include "engine/mesh/krAnimationInstance.h"
#include "engine/mesh/krBone.h"
#include "engine/mesh/krBoneBox.h"
#include "engine/mesh/krMeshInterface.h"
#include "engine/mesh/krSkeletonFile.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class krAnimation;
class krShaderParams;
class krVideo;

class krSkeleton
{
public:
    // Takes the mesh (may be null: such a skeleton is never drawn) and loads the
    // file at once. A bad file leaves a skeleton without bones.
    krSkeleton(const krString& fileName, std::unique_ptr<krMeshInterface> mesh);
    ~krSkeleton();
    krSkeleton(const krSkeleton&) = delete;
    krSkeleton& operator=(const krSkeleton&) = delete;

    // Depth first from the root bone, ignoring case; null when none matches.
    krBone* FindBone(const krString& name);
    void SetParent(krShaderParams* block);

    // Skinned draw of the mesh in the engine's current frame.
    void Draw(const krMatrix34& world, int32_t pass, int32_t style);
    // The same as if the engine's frame number were frame.
    void DrawInFrame(const krMatrix34& world, int32_t pass, int32_t style, int32_t frame);
    // Debug lines for the bone and all below it on the engine's video device: the
    // axis in red, the up point in green and the box in blue, for bones that have
    // a box. Nothing without a device.
    void DrawBones(const krBone* bone, const krMatrix34& world, int32_t value) const;
    void DrawBones(const krBone* bone, const krMatrix34& world, int32_t value, krVideo& video) const;

    // Playback. Animations must outlive the skeleton or its use of them.
    void AddAnimation(krAnimation* animation);
    // Stops every layer that plays the animation and forgets it, so that it may
    // be deleted; adopted records stay the caller's.
    void RemoveAnimation(const krAnimation* animation);
    // A new top layer; nothing when the animation is not registered or has no frames.
    void Play(krAnimation* animation, float startTime, int32_t loops, float fadeInTime, float speed);
    // Appends the caller's records whose animations are registered and have
    // frames, and restarts them. They stay the caller's, who keeps them alive and
    // in place while they are listed.
    void AdoptInstances(std::span<krAnimationInstance> records);
    // Empties the layer list; records made by Play are freed.
    void ClearInstances();
    // Advances and poses by step seconds.
    void Update(float step);

    const std::vector<krBone>& GetBones() const { return bones_; }
    krBone* GetRootBone() const { return rootBone_; }
    const std::vector<krMatrix34>& GetMatrices() const { return matrices_; }
    // Replaces one posed matrix until the next Update (a ragdoll's body, a foot on
    // its pedal); an index outside the matrices does nothing.
    void SetMatrix(int32_t index, const krMatrix34& matrix)
    {
        if (index >= 0 && size_t(index) < matrices_.size()) matrices_[size_t(index)] = matrix;
    }
    const krVertex& GetRootMotion() const { return rootMotion_; }
    bool GetRootMotionFlag() const { return rootMotionFlag_; }
    // Cleared, the root bone moves with the animation instead of reporting motion.
    void SetRootMotionFlag(bool on) { rootMotionFlag_ = on; }
    std::span<krAnimationInstance* const> GetInstances() const { return instances_; }
    krMeshInterface* GetMesh() const { return mesh_.get(); }

private:
    struct DrawArrays
    {
        std::array<krMatrix34, kMaxBones> matrices[2];
        std::array<int32_t, kMaxBones> worldParams{};
        std::array<int32_t, kMaxBones> prevWorldParams{};
        int32_t current = 0;
    };

    bool Load(const krString& fileName);
    void IndexBones(std::vector<krBone>& bones);
    const krAnimationEntry* FindEntry(const krAnimation* animation) const;
    void Restart(krAnimationInstance& instance, const krAnimationEntry& entry);
    void Advance(krAnimationInstance& instance, float step) const;
    void DropHiddenLayers();
    struct LayerPose;
    // parentRotation is the rotation of parent as a quaternion.
    void PoseBone(const LayerPose& layer, const krBone& bone, const krMatrix34& parent,
                  const krQuaternion& parentRotation) const;
    void Blend();

    krBone* rootBone_ = nullptr;
    std::vector<krBone> bones_;
    std::vector<krMatrix34> matrices_;
    // Per bone slot: the bone and its box frame.
    std::vector<const krBone*> boneOfSlot_;
    std::vector<krBoneBoxFrame> boxOfSlot_;
    std::vector<std::unique_ptr<krAnimationEntry>> animations_;
    // Layer order, the base first.
    std::vector<krAnimationInstance*> instances_;
    std::vector<std::unique_ptr<krAnimationInstance>> played_;
    krVertex rootMotion_;
    bool rootMotionFlag_ = false;
    std::unique_ptr<krMeshInterface> mesh_;
    std::unique_ptr<DrawArrays> arrays_;
    int32_t frameStamp_ = 0;
};
