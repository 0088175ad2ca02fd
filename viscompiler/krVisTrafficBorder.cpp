/*
 * Rebuilds a vis node's traffic list as its border: car-net nodes not found visible but linked to
 * a visible one. The visible nodes' own links give one direction; a scan of every net node whose
 * links reach a visible one gives the other. A set keeps each border node once, in first-found
 * order, and each gets its nearest active vis node.
 */
#include "viscompiler/krVisTrafficBorder.h"

#include "engine/core/console/krConsoleHub.h"
#include "game/world/krRacingScene.h"
#include "game/roadnets/krCarNet.h"

#include <algorithm>
#include <unordered_set>

void krVisBorderTraffic(krVisNode& node, const krCarNet* net, const krRacingScene& scene)
{
    // A moved-from vector is left unspecified, hence the clear before refilling.
    const std::vector<const krNetNode*> visible = std::move(node.trafficNodes);
    node.trafficNodes.clear();
    const std::unordered_set<const krNetNode*> inVisible(visible.begin(), visible.end());
    std::unordered_set<const krNetNode*> listed;
    const auto add = [&](const krNetNode* candidate)
    {
        // Null, visible and already listed candidates are dropped.
        if (candidate && !inVisible.contains(candidate) && listed.insert(candidate).second)
            node.trafficNodes.push_back(candidate);
    };
    for (const krNetNode* seen : visible)
        if (seen)
            for (const krNetNode* link : seen->Links)
                add(link);
    if (net)
        for (const krNetNode& candidate : net->Nodes)
            if (std::any_of(candidate.Links.begin(), candidate.Links.end(),
                            [&](const krNetNode* link) { return inVisible.contains(link); }))
                add(&candidate);
    node.linkedNodes.clear();
    for (const krNetNode* traffic : node.trafficNodes)
        node.linkedNodes.push_back(scene.FindNearestVisNode(traffic->Position, true));
    krConsoleHub::Printf("Node has %d traffic nodes", int32_t(node.trafficNodes.size()));
}
