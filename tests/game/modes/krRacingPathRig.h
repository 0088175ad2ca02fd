#pragma once
// A race rig whose level has an AI car net built in code.
#include "engine/core/config/krVariables.h"
#include "game/roadnets/krLevelNets.h"
#include "tests/game/modes/krRaceTestRig.h"
#include "tests/game/roadnets/krNetTestSupport.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// "ForcedGameType" decides the game type for the rest of the program: once set
// it cannot be taken away, so every test that depends on the type sets it.
inline void ForceGameType(int32_t type)
{
    krVariables.Set(krString(u"ForcedGameType"), krString::FromUtf8(std::to_string(type).c_str()), true);
}

// A racing path's records, one line each: its net node, cost, successors and
// flags (C choosable, N net flag, G gate node, E end node).
inline std::vector<std::string> Describe(const krCarPath& path, const krCarNet& net)
{
    std::vector<std::string> lines;
    for (const krCarPathNode& record : path)
    {
        int32_t node = -1;
        for (uint32_t i = 0; i < net.Nodes.GetCount(); ++i)
            if (net.Nodes[i].Position.x == record.position.x &&
                net.Nodes[i].Position.y == record.position.y && net.Nodes[i].Position.z == record.position.z)
                node = int32_t(i);
        char text[64];
        std::snprintf(text, sizeof text, "n%d %.3f", node, double(record.cost));
        std::string line = text;
        line += " [";
        for (const int32_t successor : record.successors)
            line += (line.back() == '[' ? "" : " ") + std::to_string(successor);
        line += "] ";
        line += record.flags & krCarPathNode::kChoosable ? "C" : "";
        line += record.flags & krCarPathNode::kNetFlag ? "N" : "";
        line += record.flags & krCarPathNode::kGateNode ? "G" : "";
        line += record.flags & krCarPathNode::kEndNode ? "E" : "";
        lines.push_back(line);
    }
    return lines;
}

class NetRaceRig : public RaceRig
{
public:
    explicit NetRaceRig(const std::vector<krLevelCarNode>& records)
    {
        net = MakeCarNet(records);
        nets.CarNet = net.get();
        game.nets = &nets;
    }
    krNetNode* Node(uint32_t index) { return &net->Nodes[index]; }
    // A gate of that size at the node, its depth along the world's z axis,
    // not yet pre-cached.
    krCheckpoint* GateAt(uint32_t node, float size = 20.0f)
    {
        krCheckpoint* gate = Add<krCheckpoint>();
        gate->position = net->Nodes[node].Position;
        gate->position.w = 0.0f;
        gate->size = size;
        return gate;
    }
    std::vector<std::string> Records(const krCheckpoint& gate) { return Describe(*gate.pathNodes, *net); }

    std::unique_ptr<krCarNet> net;
    krLevelNets nets;
};
