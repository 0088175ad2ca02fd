// Where a checkpoint meets the AI's car net: the net nodes inside its gate.
#include "engine/core/console/krConsoleHub.h"
#include "game/base/krRunningGame.h"
#include "game/modes/krCheckpoint.h"
#include "game/roadnets/krCarNet.h"
#include "game/roadnets/krLevelNets.h"

#include <cmath>

namespace
{
constexpr float kNodeBoxBelow = 10.0f;
constexpr float kNoDistance = 1e12f;
} // namespace

krCarNet* krCheckpoint::GetCarNet() const
{
    krLevelNets* nets = context ? context->GetLevelNets() : nullptr;
    return nets ? nets->CarNet : nullptr;
}

bool krCheckpoint::InNodeBox(const krVertex& local) const
{
    const float centreY = size / 4.0f - kNodeBoxBelow;
    return std::fabs(local.x) <= size / 2.0f && std::fabs(local.y - centreY) <= size / 4.0f &&
           std::fabs(local.z) <= kPassHalfDepth;
}

void krCheckpoint::FindGateNodes(krCarNet& net)
{
    if (!gateNodes.empty()) return;
    float best = kNoDistance;
    // ToGateLocal's frame, made once for the whole net.
    const krMatrix33 toGate = rotation.ToMatrix().Transposed();
    for (uint32_t i = 0; i < net.Nodes.GetCount(); ++i)
    {
        krNetNode& node = net.Nodes[i];
        if (!InNodeBox(toGate * (node.Position - position))) continue;
        gateNodes.push_back(&node);
        const float distance = (node.Position - position).LengthSquared();
        if (distance < best)
        {
            best = distance;
            closestGateNode = &node;
        }
    }
    if (!gateNodes.empty()) return;
    krConsoleHub::Printf("Checkpoint has no closest node! AI will fail here");
    if (net.Nodes.GetCount() == 0) return;
    closestGateNode = &net.Nodes[uint32_t(net.FindNearestNode(position))];
    gateNodes.push_back(closestGateNode);
}
