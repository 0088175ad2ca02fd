/*
 * Sets up the skinned-mesh object and draws it. With a mesh, the constructor first gets a
 * matrix-parameter handle per bone slot; Load then reads the bone tree, sizes the per-slot tables
 * and fills them by each bone's index. Drawing keeps two matrix arrays and flips between them on
 * the first draw of each frame. Both arrays go to the mesh's parameters before the single DrawOne
 * call.
 */
#include "engine/mesh/krSkeleton.h"

#include "engine/core/io/krFile.h"
#include "engine/runtime/krEngine.h"

namespace
{

krBone* FindInTree(krBone& bone, const krString& name)
{
    if (bone.name.Equals(name)) return &bone;
    for (krBone& child : bone.children)
        if (krBone* found = FindInTree(child, name)) return found;
    return nullptr;
}

} // namespace

krSkeleton::krSkeleton(const krString& fileName, std::unique_ptr<krMeshInterface> mesh)
    : mesh_(std::move(mesh))
{
    if (mesh_)
    {
        arrays_ = std::make_unique<DrawArrays>();
        for (int32_t i = 0; i < kMaxBones; ++i)
        {
            // Slot 0 uses the bare name and later slots are indexed, as in "WorldArray" then
            // "WorldArray[1]". arrays_ exists only with a mesh, and DrawInFrame returns before
            // touching it otherwise.
            arrays_->worldParams[size_t(i)] = mesh_->AddMatrixParam(
                i == 0 ? krString(u"WorldArray") : krString::Format(u"WorldArray[%d]", i));
            arrays_->prevWorldParams[size_t(i)] = mesh_->AddMatrixParam(
                i == 0 ? krString(u"PrevWorldArray") : krString::Format(u"PrevWorldArray[%d]", i));
        }
    }
    // If loading fails, matrices_ stays empty and draws upload no bone matrices.
    Load(fileName);
}

krSkeleton::~krSkeleton() = default;

bool krSkeleton::Load(const krString& fileName)
{
    if (!ReadSkeletonFile(*OpenFileRead(fileName), fileName, bones_)) return false;
    // The root is the first child of the last top-level bone (the scene node).
    for (krBone& bone : bones_)
        rootBone_ = bone.children.empty() ? nullptr : &bone.children.front();
    // The slot tables are sized to the bone count before IndexBones writes into them by bone
    // index.
    const size_t count = size_t(CountBones(bones_));
    matrices_.assign(count, krMatrix34::Identity);
    boneOfSlot_.assign(count, nullptr);
    boxOfSlot_.assign(count, krBoneBoxFrame());
    IndexBones(bones_);
    rootMotionFlag_ = true;
    return true;
}

void krSkeleton::IndexBones(std::vector<krBone>& bones)
{
    // The reader has checked that the indices are the slots, each once.
    for (krBone& bone : bones)
    {
        boneOfSlot_[size_t(bone.index)] = &bone;
        boxOfSlot_[size_t(bone.index)] = krBoneBoxFrame::Of(bone);
        IndexBones(bone.children);
    }
}

krBone* krSkeleton::FindBone(const krString& name)
{
    // Only the tree under the root bone is searched, so the top-level bones above it are never
    // matched.
    return rootBone_ ? FindInTree(*rootBone_, name) : nullptr;
}

void krSkeleton::SetParent(krShaderParams* block)
{
    if (mesh_) mesh_->SetParent(block);
}

void krSkeleton::Draw(const krMatrix34& world, int32_t pass, int32_t style)
{
    DrawInFrame(world, pass, style, krEngine::Global().GetFrameCounter());
}

void krSkeleton::DrawInFrame(const krMatrix34& world, int32_t pass, int32_t style, int32_t frame)
{
    if (!mesh_) return;
    // Masking the pass to 0–31 keeps the shift within 32 bits; pass 33 tests bit 1.
    if ((mesh_->GetStyleMask(style) & (1u << (pass & 31))) == 0) return;
    const int32_t stamp = frameStamp_;
    if (frame != stamp)
    {
        // The first draw of a frame keeps the last drawn frame's matrices as the previous ones.
        arrays_->current ^= 1;
        frameStamp_ = frame;
    }
    auto& current = arrays_->matrices[arrays_->current];
    auto& previous = arrays_->matrices[arrays_->current ^ 1];
    for (size_t i = 0; i < matrices_.size(); ++i)
    {
        current[i] = world * matrices_[i];
        // frameStamp_ starts at 0, so on the very first draw previous is set equal to current.
        // Traced: a first draw in frame 5 flips the arrays and copies current to previous. A
        // second draw in frame 5 recomputes only current. A draw in frame 6 flips, so previous
        // then holds frame 5's matrices.
        if (stamp == 0) previous[i] = current[i];
        mesh_->SetMatrixParam(arrays_->worldParams[i], current[i]);
        mesh_->SetMatrixParam(arrays_->prevWorldParams[i], previous[i]);
    }
    mesh_->DrawOne(world, pass, style);
}
