#pragma once
// The visibility precomputation: what can be seen from a point of the level.
// The static level is drawn into a depth buffer, then every candidate (or a
// box standing in for it) is tested against it; a candidate with at least 2
// passing samples is visible. Results are added to a node's lists, never
// cleared. Tools only: every call runs between PrepareOcclusionRendering and
// RestoreOcclusionRenderState, on the main thread.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"

#include <cstdint>
#include <vector>

class krMessageReceiver;
class krRacingScene;
class krTexture;
class krVisNode;

// The device backend's two pooled targets; null members with the cpu backend.
struct krOcclusionTargets
{
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    krTexture* renderTexture = nullptr;
    krTexture* depthSurface = nullptr;
};

// Sizes the visible set's grid and opens the session's occlusion backend for
// the scene (the configuration variable "VisOcclusion" = "device" picks the
// video device, anything else the cpu depth raster). With the device backend
// the targets are acquired and bound inside a begun scene; callers that draw
// something else meanwhile push the record's two targets again.
krOcclusionTargets* PrepareOcclusionRendering(krRacingScene& scene);
// Closes the session: unbinds and releases the targets, ends the scene.
void RestoreOcclusionRenderState(krRacingScene& scene);

// Six views of 91 degrees (the faces of a cube) into the entry of key 0, then
// the border step: the node's traffic list becomes the hidden car-net nodes
// linked to a visible one, each with its nearest active vis node.
void ComputeNodeVisibility(krRacingScene& scene, krVisNode* node, bool testWorldObjects,
                           const krVertex& position, const std::vector<krMessageReceiver*>* candidates);

// One camera view into the entry of key 0; the traffic list keeps the visible
// car-net nodes themselves.
void CollectVisibleObjects(krRacingScene& scene, krVisNode* node, bool testWorldObjects,
                           const krVertex& position, const krQuaternion& orientation, float fov, float aspect,
                           const std::vector<krMessageReceiver*>* candidates);
