/*
 * Moves a draw's mesh positions through the matrix and prepares each one as a clip vertex. Small
 * meshes are prepared once into inline slots at construction, and larger ones go into caller
 * storage. Otherwise Get prepares each vertex on demand. Bounds scans the kept vertices for their
 * pixel rectangle and nearest depth.
 */
#include "viscompiler/krVisVertexSource.h"

#include <algorithm>

krVisVertexSource::krVisVertexSource(const krVisMeshView& mesh, const krMatrix44& transform,
                                     const krVisViewport& viewport, std::vector<krVisClipVertex>* storage)
    : mesh_(mesh), transform_(transform), viewport_(viewport)
{
    if (mesh.positions == nullptr) return;
    if (mesh.vertexCount <= kInPlace)
    {
        for (uint32_t i = 0; i < mesh.vertexCount; ++i)
            Prepare(i, inPlace_[i].vertex);
        keptInPlace_ = true;
    }
    else if (storage != nullptr && mesh.vertexCount <= kStored)
    {
        storage->resize(mesh.vertexCount);
        for (uint32_t i = 0; i < mesh.vertexCount; ++i)
            Prepare(i, (*storage)[i]);
        // stored_ points into the caller's vector, so that vector must outlive this object and
        // must not be resized while this object is in use.
        stored_ = storage->data();
    }
}

void krVisVertexSource::Prepare(uint32_t index, krVisClipVertex& out) const
{
    float p[3];
    mesh_.PositionAt(index, p);
    float clip[4];
    for (int32_t i = 0; i < 4; ++i)
        clip[i] = transform_.m[i][0] * p[0] + transform_.m[i][1] * p[1] + transform_.m[i][2] * p[2] +
                  transform_.m[i][3];
    krVisPrepareVertex(clip, viewport_, out);
}

bool krVisVertexSource::Bounds(krVisPixelRect& rect, float& nearest) const
{
    if ((!keptInPlace_ && stored_ == nullptr) || mesh_.vertexCount == 0) return false;
    krVisClipVertex scratch;
    int64_t lowX = INT64_MAX, highX = INT64_MIN, lowY = INT64_MAX, highY = INT64_MIN;
    nearest = 1.0f;
    for (uint32_t i = 0; i < mesh_.vertexCount; ++i)
    {
        const krVisClipVertex& v = Get(i, scratch);
        if (v.outside != 0) return false;
        lowX = std::min(lowX, v.screen.x);
        highX = std::max(highX, v.screen.x);
        lowY = std::min(lowY, v.screen.y);
        highY = std::max(highY, v.screen.y);
        nearest = std::min(nearest, v.screen.z);
    }
    // When no pixel centre is covered, rect becomes the empty default (max below min), yet true is
    // still returned with a valid nearest depth.
    if (!rect.FromBounds(lowX, highX, lowY, highY, viewport_.size)) rect = {};
    return true;
}
