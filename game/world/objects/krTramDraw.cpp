/*
 * Decides whether a tram car is seen and draws it. OnVisTest first culls the physics box against
 * the camera. It then tests the nearest visibility node, cached in visNode, against the viewer's
 * node. OnRender draws the model at the bogies' placement, and in the debug pass can add the box
 * outline.
 */
#include "engine/core/config/krPropertyTable.h"
#include "engine/core/math/krColor.h"
#include "engine/mesh/krMesh.h"
#include "engine/video/krVideo.h"
#include "engine/video/krVideoTypes.h"
#include "game/base/krRunningGame.h"
#include "game/camera/krCamera.h"
#include "game/world/objects/krTram.h"
#include "game/world/vis/krVisSampleNode.h"

#include <array>

void krTram::OnVisTest(krVisTest& test)
{
    // Straddling the jump to the route's start, the car is not seen.
    if (StraddlesTheJump() || !test.camera || !test.visibility) return;
    const krBox bounds = box.GetBoundingBox();
    if (!test.camera->IsBoxVisible(bounds))
    {
        test.visible = 0;
        return;
    }
    // The search walks every node of the level: only after a long way.
    const bool farFromNode =
        !visNode || DistanceSquared(bounds.center, visNode->position) > kVisNodeReachSquared;
    if (farFromNode) visNode = test.visibility->FindNearestVisNode(bounds.center, false);
    // The car counts as seen only when its cached node is visible from the viewer's node.
    test.visible = test.IsVisNodeVisible(test.GetViewerVisNode(), visNode) ? 1 : 0;
}

void krTram::OnRender(const krRenderContext& render)
{
    // Only the view whose owner id is 0 draws trams.
    if (render.viewOwnerId != 0) return;
    // In passes with bit 0 set, a model that has no parts for the style is skipped.
    if ((render.passBit & 1u) != 0 && mesh->GetStyleMask(render.style) == 0) return;
    mesh->DrawOne(GetModelTransform(), render.pass, render.style);
    if (render.pass == kDebugPass && game_.GetSettings().Get(u"ShowTramBox").GetInt(0) != 0) DrawBox();
}

void krTram::DrawBox()
{
    krVideo* video = game_.GetVideo();
    if (!video) return;
    std::array<krVertex, 8> corners;
    std::array<int32_t, 24> edges;
    // The 24 edge entries pair up the 8 corners into 12 lines.
    box.GetCorners(corners, edges);
    std::array<uint32_t, 24> indices;
    for (size_t i = 0; i < edges.size(); ++i)
        indices[i] = uint32_t(edges[i]);
    // The edges are drawn as a red line list over the corner array.
    video->DrawUserIndexed(indices.data(), {0, int32_t(indices.size())}, corners.data(),
                           {0, int32_t(corners.size())}, krColor{1.0f, 0.0f, 0.0f, 1.0f}, krLineList);
}
