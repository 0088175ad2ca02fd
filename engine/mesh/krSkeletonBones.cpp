/*
 * Draws a debug view of a skeleton's bone tree. Each bone that has a box gets a red head-to-tail
 * line, a green head-to-up line and the twelve blue edges of its box. Every point is placed by the
 * world matrix times the bone's current slot matrix. The walk then recurses into all children.
 */
#include "engine/core/math/krBox.h"
#include "engine/core/math/krMathOrientation.h"
#include "engine/mesh/krSkeleton.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/krVideo.h"

void krSkeleton::DrawBones(const krBone* bone, const krMatrix34& world, int32_t value) const
{
    if (krVideo* video = krEngine::Global().GetVideo()) DrawBones(bone, world, value, *video);
}

void krSkeleton::DrawBones(const krBone* bone, const krMatrix34& world, int32_t value, krVideo& video) const
{
    if (!bone) return;
    if (bone->HasBox())
    {
        // The rest-pose points head, tail and upPoint go through the bone's current matrix, so the
        // lines follow the pose.
        const krMatrix34 m = world * matrices_[size_t(bone->index)];
        const krVertex head = m.TransformPoint(bone->head);
        video.DrawLine(head, m.TransformPoint(bone->tail), krColor::Red);
        video.DrawLine(head, m.TransformPoint(bone->upPoint), krColor::Green);

        // r lines the box's axes up with the bone's direction and up point. The box is built in
        // that frame, which rt takes points into, and r brings each corner back.
        const krMatrix33 r = OrientationFromDirectionUp((bone->tail - bone->head).Normalized(),
                                                        (bone->upPoint - bone->head).Normalized());
        const krMatrix33 rt = r.Transposed();
        krBox box;
        // The box centre is the midpoint of head and tail, expressed in the box frame.
        box.center = (rt * bone->head + rt * bone->tail) * 0.5f;
        box.halfExtents = {bone->boxHalfSize.y, bone->boxHalfSize.x, bone->boxHalfSize.z, 0.0f};
        krVertex corners[8];
        int32_t edges[24];
        box.GetCornersAndEdges(corners, edges);
        // edges holds twelve pairs of corner indices, so stepping by two draws each edge once.
        for (int e = 0; e < 24; e += 2)
            video.DrawLine(m.TransformPoint(r * corners[edges[e]]),
                           m.TransformPoint(r * corners[edges[e + 1]]), krColor::Blue);
    }
    // Children are visited even when this bone has no box, so a box-less bone still shows its
    // subtree.
    for (const krBone& child : bone->children)
        DrawBones(&child, world, value, video);
}
