/*
 * Serialises skeleton and animation layouts into byte buffers. WriteSkeleton writes the shared
 * header, a zero word from version 2 on, and the top-level count. It then writes each bone through
 * WriteBone, which writes a bone's fields and then recurses, so each bone's subtree directly
 * follows its child count. WriteChainSkeleton produces the same format bone by bone without a
 * tree. WriteAnimation writes one of two headers, the track names, then each frame's duration and
 * keys, with matrix keys going through WriteKeyMatrix.
 */
#include "tools/skeleton/SkeletonWriter.h"

#include "engine/core/io/krMemoryStream.h"
#include "tools/mesh/Kr2FieldWriter.h"

namespace skeleton
{

namespace
{

using kr2::WriteName;
using kr2::WritePoint;

void WriteBone(krWriteStream& out, const Bone& bone, int32_t version)
{
    WriteName(out, bone.name);
    // Version 1 writes only the name and the child count; each later version adds fields in place.
    if (version >= 2)
    {
        WritePoint(out, bone.head);
        WritePoint(out, bone.tail);
        if (version >= 3) WritePoint(out, bone.upPoint);
        out.WriteInt32(bone.index);
        if (version >= 4)
        {
            WritePoint(out, bone.boxCentre);
            WritePoint(out, bone.boxHalfSize);
        }
    }
    // The count comes before the children, and each child's whole subtree is written before its
    // next sibling.
    out.WriteInt32(bone.childCount.value_or(int32_t(bone.children.size())));
    for (const Bone& child : bone.children)
        WriteBone(out, child, version);
}

} // namespace

std::vector<uint8_t> WriteSkeleton(const SkeletonLayout& layout)
{
    krMemoryWriteStream out;
    kr2::WriteHeader(out, 0, layout.kind, layout.version);
    if (layout.version >= 2) out.WriteInt32(0);
    out.WriteInt32(layout.boneCount.value_or(int32_t(layout.bones.size())));
    for (const Bone& bone : layout.bones)
        WriteBone(out, bone, layout.version);
    return out.GetBytes();
}

std::vector<uint8_t> WriteChainSkeleton(int32_t count, int32_t version)
{
    krMemoryWriteStream out;
    kr2::WriteHeader(out, 0, 4, version);
    if (version >= 2) out.WriteInt32(0);
    // A chain has at most one top-level bone; with a count of 0 or less only the header and a zero
    // count are written.
    out.WriteInt32(count > 0 ? 1 : 0);
    for (int32_t i = 0; i < count; ++i)
    {
        Bone bone;
        bone.name = "Bone" + std::to_string(i);
        bone.index = i;
        bone.head = {0.0f, 0.0f, float(i), 0.0f};
        bone.tail = {0.0f, 0.0f, float(i + 1), 0.0f};
        bone.upPoint = {0.0f, 1.0f, float(i), 0.0f};
        // Each bone but the last claims one child, and the next bone written in the loop becomes
        // that child. For count = 3 the claimed counts are 1, 1 and 0.
        bone.childCount = i + 1 < count ? 1 : 0;
        WriteBone(out, bone, version);
    }
    return out.GetBytes();
}

void WriteKeyMatrix(krWriteStream& out, const Key& key)
{
    const krMatrix33 r = key.rotation.ToMatrix();
    // Row i of the stored matrix is the image of axis i: column i of r.
    for (int axis = 0; axis < 3; ++axis)
    {
        // Reading r.m[c][axis] walks down column axis, so each stored row is a column of r.
        for (int c = 0; c < 3; ++c)
            out.WriteFloat(r.m[c][axis]);
        out.WriteFloat(0.0f);
    }
    WritePoint(out, key.position);
    // The axis rows end in 0 and the translation row in 1, as in a 4x4 affine matrix.
    out.WriteFloat(1.0f);
}

std::vector<uint8_t> WriteAnimation(const AnimationLayout& layout)
{
    krMemoryWriteStream out;
    out.Write("KR2", 3);
    if (layout.matrixLayout)
        out.WriteInt32(1048576);
    else
    {
        out.WriteInt32(layout.formatWord);
        out.WriteInt32(layout.kind);
        out.WriteInt32(0);
        out.WriteFloat(layout.length);
        out.WriteFloat(0.0f);
    }
    out.WriteInt32(layout.trackCount.value_or(int32_t(layout.tracks.size())));
    for (const std::string& track : layout.tracks)
    {
        WriteName(out, track);
        if (!layout.matrixLayout)
            for (int i = 0; i < 9; ++i)
                out.WriteInt32(0);
    }
    out.WriteInt32(layout.frameCount.value_or(int32_t(layout.frames.size())));
    for (const Frame& frame : layout.frames)
    {
        out.WriteFloat(frame.duration);
        // No per-frame key count is stored, so a reader takes one key per track; each frame's keys
        // must match the tracks in number and order.
        for (const Key& key : frame.keys)
        {
            if (layout.matrixLayout)
                WriteKeyMatrix(out, key);
            else
            {
                WritePoint(out, key.position);
                out.WriteFloat(key.position.w);
                // The rotation follows the position's w, stored x, y, z and then w.
                out.WriteFloat(key.rotation.x);
                out.WriteFloat(key.rotation.y);
                out.WriteFloat(key.rotation.z);
                out.WriteFloat(key.rotation.w);
            }
        }
    }
    return out.GetBytes();
}

} // namespace skeleton
