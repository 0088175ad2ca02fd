#pragma once
// A generated race course for the race-mode benchmarks: a car net that runs
// round a circle, main nodes 12 apart, with a fork every fourth node (a
// branch node 15 out from the road rejoins it two nodes on), and ten gates
// 20 wide evenly round it, each facing out from the centre so that it holds
// its main node (and a branch beside it), each linked to the next. The game
// races (type 1).
#include "tests/game/modes/krRacingPathRig.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace bench
{

class LoopAndForkCourse : public NetRaceRig
{
public:
    static constexpr int32_t kGates = 10;

    // About `nodes` nodes in all, four fifths of them on the main road.
    explicit LoopAndForkCourse(int32_t nodes) : NetRaceRig(Records(nodes / 5 * 4))
    {
        game.options.gameType = 1;
        const int32_t main = nodes / 5 * 4;
        for (int32_t k = 0; k < kGates; ++k)
        {
            const double angle = Angle(k * (main / kGates), main);
            krCheckpoint* gate = Add<krCheckpoint>();
            gate->position = OnLoop(angle, Radius(main), 5.0f);
            // Its depth axis along the radius: half a turn less the angle about y.
            const double turn = (std::numbers::pi - angle) / 2.0;
            gate->rotation = {0.0f, float(std::sin(turn)), 0.0f, float(std::cos(turn))};
            gate->size = 20.0f;
            gates.push_back(gate);
        }
        for (int32_t k = 0; k < kGates; ++k)
            gates[size_t(k)]->links = {gates[size_t((k + 1) % kGates)]->GetEntityId()};
    }

    // Where main node i stands.
    krVertex MainNode(int32_t i) const { return net->Nodes[uint32_t(i)].Position; }

    std::vector<krCheckpoint*> gates;

private:
    static constexpr double kSpacing = 12.0;

    static double Angle(double along, int32_t main) { return 2.0 * std::numbers::pi * along / double(main); }
    static double Radius(int32_t main) { return double(main) * kSpacing / (2.0 * std::numbers::pi); }
    static krVertex OnLoop(double angle, double radius, float height = 0.0f)
    {
        return {float(radius * std::sin(angle)), height, float(-radius * std::cos(angle)), 0.0f};
    }
    static std::vector<krLevelCarNode> Records(int32_t main)
    {
        std::vector<krLevelCarNode> records;
        for (int32_t i = 0; i < main; ++i)
            records.push_back(NetRecord(OnLoop(Angle(i, main), Radius(main)), {(i + 1) % main}));
        for (int32_t i = 0; i < main; i += 4)
        {
            const auto branch = int32_t(records.size());
            records[size_t(i)].links.push_back(branch);
            records.push_back(NetRecord(OnLoop(Angle(i + 1, main), Radius(main) + 15.0), {(i + 2) % main}));
        }
        return records;
    }
};

} // namespace bench
