/*
 * Replaces a vis node's traffic list with its border, the net nodes just outside the set it sees.
 * The old list is taken as that visible set. The new list gets the links of each visible node,
 * then each net node that links into the set, leaving out visible nodes, nulls and repeats. Each
 * border node is then linked to a vis node the scene finds nearest.
 */
#include "game/world/vis/krVisTrafficBorder.h"

#include "engine/core/console/krConsoleHub.h"
#include "game/world/krRacingScene.h"
#include "game/world/nets/krNavigationStandIn.h"

#include <algorithm>
#include <unordered_set>

void krVisBorderTraffic(krVisNode& node, const krCarNet* net, const krRacingScene& scene)
{
    const std::vector<const krCarNetNode*> visible = std::move(node.trafficNodes);
    // A moved-from vector is valid but unspecified, so it is cleared before it is refilled.
    node.trafficNodes.clear();
    const std::unordered_set<const krCarNetNode*> inVisible(visible.begin(), visible.end());
    std::unordered_set<const krCarNetNode*> listed;
    const auto add = [&](const krCarNetNode* candidate)
    {
        if (candidate && !inVisible.contains(candidate) && listed.insert(candidate).second) node.trafficNodes.push_back(candidate);
    };
    for (const krCarNetNode* seen : visible)
        if (seen)
            for (const krCarNetNode* link : seen->links)
                add(link);
    if (net)
        for (const krCarNetNode& candidate : net->nodes)
            if (std::any_of(candidate.links.begin(), candidate.links.end(),
                            [&](const krCarNetNode* link) { return inVisible.contains(link); }))
                add(&candidate);
    node.linkedNodes.clear();
    for (const krCarNetNode* traffic : node.trafficNodes)
        node.linkedNodes.push_back(scene.FindNearestVisNode(traffic->position, true));
    krConsoleHub::Printf("Node has %d traffic nodes", int32_t(node.trafficNodes.size()));
}
