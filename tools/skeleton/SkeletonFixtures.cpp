/*
 * Builds ready-made skeleton and animation layouts for SkeletonWriter to serialise. TreeSkeleton
 * lays the bones under "Root" out as a complete three-way tree, finding each new bone's parent by
 * walking down from the root. SwingAnimation collects a skeleton's bone names depth first, one
 * track each, and fills every frame with one key per track in that same order.
 */
#include "tools/skeleton/SkeletonFixtures.h"

#include <cmath>

namespace skeleton
{

namespace
{

// Pre-order: a bone's name precedes those of its children, so the first name is the first
// top-level bone's.
void CollectNames(const std::vector<Bone>& bones, std::vector<std::string>& names)
{
    for (const Bone& bone : bones)
    {
        names.push_back(bone.name);
        CollectNames(bone.children, names);
    }
}

} // namespace

SkeletonLayout TreeSkeleton(int32_t boneCount, int32_t version)
{
    SkeletonLayout layout;
    layout.version = version;
    Bone& scene = layout.bones.emplace_back();
    scene.name = "Scene";
    scene.tail = {0.0f, 0.0f, 0.1f, 0.0f};
    // Breadth first, three children a bone: the tree stays shallow.
    Bone& root = scene.children.emplace_back();
    root.name = "Root";
    root.index = 1;
    root.tail = {0.0f, 0.0f, 1.0f, 0.0f};
    root.upPoint = {0.0f, 1.0f, 0.0f, 0.0f};
    root.boxHalfSize = {0.2f, 0.2f, 0.5f, 0.0f};
    root.boxCentre = {0.0f, 0.0f, 0.5f, 0.0f};
    for (int32_t i = 0; i + 2 < boneCount; ++i)
    {
        // The parent is looked up afresh on each pass, since a push_back into a children vector
        // can move the bones it holds. The parent already exists because bones are added breadth
        // first, so node i / 3 comes before node i + 1.
        Bone& parent = [&]() -> Bone&
        {
            Bone* p = &root;
            // Node i + 1 of the root's tree hangs below node i / 3; walk down to it.
            std::vector<int32_t> path;
            // Slots are gathered from the parent up, each (n - 1) % 3, then followed from Root
            // down. For i = 13 the parent is node 4, giving slots 0 and 0: Root's first child's
            // first child, Bone3.
            for (int32_t n = i / 3; n > 0; n = (n - 1) / 3)
                path.push_back((n - 1) % 3);
            for (auto it = path.rbegin(); it != path.rend(); ++it)
                p = &p->children[size_t(*it)];
            return *p;
        }();
        Bone bone;
        bone.name = "Bone" + std::to_string(i);
        bone.index = i + 2;
        bone.head = parent.tail;
        // Siblings fan out by i % 3 - 1 in x. For i = 0, Root's tail (0, 0, 1) gives Bone0 a head
        // there and a tail at (-1, 0, 2).
        bone.tail = {parent.tail.x + float(i % 3) - 1.0f, parent.tail.y, parent.tail.z + 1.0f, 0.0f};
        bone.upPoint = {bone.head.x, bone.head.y + 1.0f, bone.head.z, 0.0f};
        bone.boxHalfSize = {0.1f, 0.1f, 0.4f, 0.0f};
        bone.boxCentre = {0.0f, 0.0f, 0.5f, 0.0f};
        parent.children.push_back(bone);
    }
    return layout;
}

AnimationLayout SwingAnimation(const SkeletonLayout& skeleton, int32_t frameCount, bool matrixLayout,
                               float phase)
{
    AnimationLayout layout;
    layout.matrixLayout = matrixLayout;
    CollectNames(skeleton.bones, layout.tracks);
    // The skeleton must have at least one bone here, since the first name is erased
    // unconditionally.
    layout.tracks.erase(layout.tracks.begin()); // the scene bone
    layout.length = 0.25f * float(frameCount);
    for (int32_t f = 0; f < frameCount; ++f)
    {
        Frame& frame = layout.frames.emplace_back();
        frame.duration = 0.25f;
        for (size_t t = 0; t < layout.tracks.size(); ++t)
        {
            // Every bone's angle grows with the frame number times phase, plus a 0.01 step per
            // track so that tracks differ.
            const float angle = 0.1f * phase * float(f) + 0.01f * float(t);
            Key key;
            // Track 0, the first bone under the scene, moves 0.5 along z per frame; every other
            // track keeps a fixed offset of 1 along z.
            key.position = {0.0f, 0.0f, t == 0 ? 0.5f * float(f) : 1.0f, 0.0f};
            // The key is a unit quaternion for a turn of angle about x, stored x, y, z, w with the
            // half-angle sine and cosine.
            key.rotation = {std::sin(angle / 2), 0.0f, 0.0f, std::cos(angle / 2)};
            frame.keys.push_back(key);
        }
    }
    return layout;
}

} // namespace skeleton
