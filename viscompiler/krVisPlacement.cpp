/*
 * Places the racing scene's vis sample nodes. Every generator passes its points through
 * AddVisNode, which drops a point whose nearest node lies within its radius and can require ground
 * below it. Positions come from probes cast through the scene's probe link. Each generator ends by
 * renumbering the nodes and setting the scene's split range, which SplitVisNodes later reads to
 * grow new nodes around the active ones.
 */
#include "viscompiler/krVisPlacement.h"

#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "game/camera/krCamera.h"
#include "game/world/krRacingScene.h"
#include "game/world/krWorldScene.h"
#include "game/roadnets/krCarNet.h"
#include "viscompiler/krVisPrecompute.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kGroundProbe = 100.0f;
constexpr float kSightProbe = 100.0f;
constexpr float kRoomAbove = 50.0f;
constexpr float kMarkerLift = 10.0f;
constexpr float kGridLift = 10.0f;
constexpr float kGridDrop = 1e8f;
constexpr float kMarkerRadiusShare = 50.0f;
constexpr float kSplitNormalOffset = 4.0f;
constexpr int32_t kSplitProbes = 10;
constexpr float kPi = 3.14159265358979f;
const krVertex kDown{0.0f, -1.0f, 0.0f, 0.0f};

bool Probe(const krRacingScene& scene, const krVertex& start, const krVertex& direction, float length,
           krVisRayHit& hit)
{
    const krVisProbe& probe = scene.GetLinks().probe;
    // Without a probe link every probe misses. Ground checks then drop their points, and room and
    // split probes use their full length.
    return probe && probe(start, direction, length, hit);
}

// Half-way up the room above start, which reaches to a ceiling or h + 50.
krVertex MidRoomAbove(const krRacingScene& scene, const krVertex& start, float height)
{
    // A start 10 above the ground with height 10 probes 60 up. With no ceiling the end lies 60 up,
    // so the result is 30 above the start.
    const float length = height + kRoomAbove;
    krVisRayHit hit;
    const krVertex end = Probe(scene, start, krVertex::UnitY, length, hit)
                             ? hit.position
                             : krVertex{start.x, start.y + length, start.z, start.w};
    return (start + end) * 0.5f;
}

void FinishPlacement(krRacingScene& scene, int32_t first)
{
    scene.RenumberVisNodes();
    scene.rangeFirst = first;
    scene.rangeEnd = int32_t(scene.visNodes.size());
}

int32_t NodeCount(const krRacingScene& scene)
{
    return int32_t(scene.visNodes.size());
}
} // namespace

bool AddVisNode(krRacingScene& scene, const krVertex& position, float radius, bool probeGround, uint8_t active)
{
    if (krVisSampleNode* nearest = scene.FindNearestVisNode(position, false))
    {
        const krVertex delta = nearest->position - position;
        // A radius of 0 matches only a node at exactly the same point.
        if (delta.LengthSquared() <= radius * radius)
        {
            krVisRayHit hit;
            // The sight probe runs 100 units toward the nearest node, whatever the distance
            // between the two.
            if (active && !nearest->active &&
                !Probe(scene, position, delta.Normalized(), kSightProbe, hit))
                nearest->active = 1;
            return false;
        }
    }
    krVisRayHit ground;
    if (probeGround && !Probe(scene, position, kDown, kGroundProbe, ground)) return false;
    auto node = std::make_unique<krVisSampleNode>();
    node->position = position;
    node->radius = radius;
    node->active = active;
    scene.visNodes.push_back(std::move(node));
    return true;
}

void GenerateTrafficVisNodes(krRacingScene& scene, float spacing)
{
    // This generator replaces all nodes, while the grid generator adds to those already present.
    scene.RetireVisNodes();
    const float height = krVariables.Get(u"VisHeight").GetFloat(10.0f);
    const krRacingSceneLinks& links = scene.GetLinks();
    // Car nets 0 and 1 are read only when the carNet link is set, and a missing net is skipped.
    for (int32_t which = 0; which < 2 && links.carNet; ++which)
    {
        const krCarNet* net = links.carNet(which);
        if (!net) continue;
        for (const krNetNode& node : net->Nodes)
        {
            if (!node.InBounds) continue;
            const krVertex start{node.Position.x, node.Position.y + height, node.Position.z, 0.0f};
            AddVisNode(scene, MidRoomAbove(scene, start, height), spacing, false, 1);
        }
    }
    krConsoleHub::Printf("Generated %d nodes", NodeCount(scene));
    if (const krWorldScene* world = links.world)
    {
        krString name;
        krVertex position, target, direction;
        // FindMarker yields the value to pass back in for the next VIS marker, and -1 once none
        // remain.
        for (int32_t next = world->FindMarker(krString(u"VIS"), name, position, target, direction, 0); next != -1;
             next = world->FindMarker(krString(u"VIS"), name, position, target, direction, next))
        {
            const krVertex start{position.x, position.y + kMarkerLift, position.z, position.w};
            // Marker nodes get a fiftieth of the spacing as their radius, so spacing 500 gives 10.
            AddVisNode(scene, MidRoomAbove(scene, start, height), spacing / kMarkerRadiusShare, false, 1);
        }
    }
    // The counts printed are running totals, so this one includes the traffic nodes.
    krConsoleHub::Printf("Generated %d nodes", NodeCount(scene));
    FinishPlacement(scene, 0);
}

bool GenerateGridVisNodes(krRacingScene& scene, float spacing)
{
    const krWorldScene* world = scene.GetLinks().world;
    if (!world) return false;
    const float* box = world->worldBounds;
    // box[0..2] act as the centre and box[4..6] as half-extents. A half-extent of 1000 with
    // spacing 100 runs i from -10 to 9, which is 20 columns and matches 2 * ceil(10).
    const double columns = 2.0 * std::ceil(double(box[4]) / spacing);
    const double rows = 2.0 * std::ceil(double(box[6]) / spacing);
    // A spacing of 0 would never end the loop; a tiny one would run for hours.
    if (!(spacing > 0.0f) || !(std::max(columns, 1.0) * std::max(rows, 1.0) <= kMaxGridPoints))
    {
        krConsoleHub::Printf("gridvis: spacing %g is not usable here", double(spacing));
        return false;
    }
    const float nx = box[4] / spacing;
    const float nz = box[6] / spacing;
    for (float i = -nx; i < nx; i += 1.0f)
        for (float j = -nz; j < nz; j += 1.0f)
        {
            const float x = box[0] + spacing * i;
            const float z = box[2] + spacing * j;
            krVisRayHit hit;
            // Each ray starts at the top of the box and drops up to 1e8 units. Only a hit gives a
            // node, placed 10 above the hit.
            if (Probe(scene, {x, box[1] + box[5], z, box[3]}, kDown, kGridDrop, hit))
                AddVisNode(scene, {x, hit.position.y + kGridLift, z, 0.0f}, 0.0f, false, 1);
        }
    krConsoleHub::Printf("Generated %d nodes", NodeCount(scene));
    FinishPlacement(scene, 0);
    return true;
}

bool AddCameraVisNode(krRacingScene& scene)
{
    const krRacingSceneLinks& links = scene.GetLinks();
    const krCamera* camera = links.playerCamera ? links.playerCamera() : nullptr;
    if (!camera)
    {
        krConsoleHub::Printf("camvis: there is no player camera");
        return false;
    }
    // Radius 0 drops the point only when a node already sits exactly at the camera.
    AddVisNode(scene, camera->position, 0.0f, false, 1);
    scene.RenumberVisNodes();
    PrepareOcclusionRendering(scene);
    krVisSampleNode& node = *scene.visNodes.back();
    // The last node in the list is computed with the scene's level objects as candidates, between
    // a prepare and a restore of the occlusion session.
    ComputeNodeVisibility(scene, &node, true, node.position, &scene.levelObjects);
    RestoreOcclusionRenderState(scene);
    // The split range becomes just the first node.
    scene.rangeFirst = 0;
    scene.rangeEnd = 1;
    return true;
}

int32_t SplitVisNode(krRacingScene& scene, const krVisSampleNode& node, float distance)
{
    int32_t added = 0;
    for (int32_t k = 0; k < kSplitProbes; ++k)
    {
        // Ten directions 36 degrees apart in the horizontal plane, from +z at k 0 round to 324
        // degrees.
        const float angle = float(k) * 36.0f * kPi / 180.0f;
        const krVertex direction{std::sin(angle), 0.0f, std::cos(angle), 0.0f};
        krVisRayHit hit;
        // A hit within twice the distance places the candidate at the hit, pushed 4 units out
        // along the surface normal, and a miss places it at the full length. Distance 50 and a
        // wall at 60 give a point 60 along and 4 out.
        krVertex candidate =
            Probe(scene, node.position, direction, 2.0f * distance, hit)
                ? node.position + direction * hit.distance + hit.normal * kSplitNormalOffset
                : node.position + direction * (2.0f * distance);
        candidate.w = 0.0f;
        // Candidates must find ground within 100 units below, and they inherit the parent's active
        // flag.
        if (AddVisNode(scene, candidate, distance, true, node.active)) ++added;
    }
    return added;
}

bool SplitVisNodes(krRacingScene& scene, float distance)
{
    if (!(distance > 0.0f))
    {
        krConsoleHub::Printf("vissplit: distance %g is not usable", double(distance));
        return false;
    }
    const int32_t count = NodeCount(scene);
    // A range from an old file or an earlier list may lie beyond the nodes.
    const int32_t end = std::clamp(scene.rangeEnd, 0, count);
    const int32_t first = std::clamp(scene.rangeFirst, 0, end);
    int32_t split = 0;
    for (int32_t i = first; i < end; ++i)
    {
        // Adding may move the list, never the nodes.
        const krVisSampleNode& node = *scene.visNodes[size_t(i)];
        if (node.active) split += SplitVisNode(scene, node, distance);
    }
    // The new range starts at the old end and runs to the end of the list, so it covers the nodes
    // added here.
    FinishPlacement(scene, end);
    krConsoleHub::Printf("Splitted %d nodes ", split);
    krConsoleHub::Printf("Total: %d nodes", NodeCount(scene));
    return true;
}
