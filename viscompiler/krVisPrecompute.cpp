/*
 * Opens and closes the scene's visibility session and runs a node's visibility through it. The
 * session lives in the scene's toolSession. Each compute call first checks that this scene's own
 * session is open, then gathers views, merges the found targets into the node and, for full
 * six-view nodes, builds the border traffic list.
 */
#include "viscompiler/krVisPrecompute.h"

#include "engine/core/console/krConsoleHub.h"
#include "game/world/krRacingScene.h"
#include "game/roadnets/krCarNet.h"
#include "viscompiler/krVisSession.h"
#include "viscompiler/krVisTrafficBorder.h"

#include <memory>

namespace
{
// The open session of the scene; null (with a line) when there is none.
krVisSession* SessionFor(const krRacingScene& scene, const char* what)
{
    krVisSession* session = CurrentVisSession(scene);
    if (session && &session->GetScene() == &scene) return session;
    krConsoleHub::Printf("%s: occlusion rendering is not prepared for this scene", what);
    return nullptr;
}
} // namespace

krOcclusionTargets* PrepareOcclusionRendering(krRacingScene& scene)
{
    // A second prepare starts afresh rather than leaving targets bound twice.
    scene.toolSession.reset();
    // The returned targets are owned by the session and stay valid until the next prepare or
    // restore resets it.
    auto session = std::make_unique<krVisSession>(scene);
    krOcclusionTargets* targets = &session->GetTargets();
    scene.toolSession = std::move(session);
    return targets;
}

void RestoreOcclusionRenderState(krRacingScene& scene)
{
    scene.toolSession.reset();
}

void ComputeNodeVisibility(krRacingScene& scene, krVisNode* node, bool testWorldObjects, const krVertex& position,
                           const std::vector<krMessageReceiver*>* candidates)
{
    krVisSession* session = SessionFor(scene, "ComputeNodeVisibility");
    if (!session || !node) return;
    // With runNow set, each of the six views runs as soon as it is added.
    const krVisJob job = session->GatherNode(node, testWorldObjects, position, candidates, true);
    session->Merge(job);
    krVisBorderTraffic(*node, session->TrafficNet(), scene);
}

void CollectVisibleObjects(krRacingScene& scene, krVisNode* node, bool testWorldObjects, const krVertex& position,
                           const krQuaternion& orientation, float fov, float aspect,
                           const std::vector<krMessageReceiver*>* candidates)
{
    krVisSession* session = SessionFor(scene, "CollectVisibleObjects");
    if (!session || !node) return;
    krVisJob job;
    job.node = node;
    job.entry = node->FindOrAddEntry(0);
    session->AddView(job, testWorldObjects, position, orientation, fov, aspect, candidates, true);
    session->Merge(job);
    // The count printed is the entry's whole list, including entities found before this call.
    krConsoleHub::Printf("Node has %d visible objects for RefID %d",
                         int32_t(node->entries[size_t(job.entry)].visibleEntities.size()), 0);
}
