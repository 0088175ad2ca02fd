#pragma once
// A race rig whose level has an AI car net built in code.
#include "game/world/nets/krLevelNets.h"
#include "tests/game/modes/krRaceTestRig.h"
#include "tests/game/world/nets/krNetTestSupport.h"

#include <memory>
#include <vector>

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

    std::unique_ptr<krCarNet> net;
    krLevelNets nets;
};
