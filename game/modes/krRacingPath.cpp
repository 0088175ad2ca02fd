#include "game/modes/krRacingPath.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/core/scene/krScene.h"
#include "game/base/krGameMission.h"
#include "game/base/records/krCarPath.h"
#include "game/base/records/krGameOptions.h"
#include "game/modes/krCheckpoint.h"
#include "game/modes/krFinish.h"
#include "game/roadnets/krCarNet.h"

#include <algorithm>
#include <memory>

namespace
{

// The game types that race along checkpoints.
bool IsRaceGameType(int32_t type)
{
    return type == krGameTypeRace || type == krGameTypeSpeed || type == krGameTypeNightshift ||
           type == krGameTypeOffroad;
}

uint8_t FlagsFor(const krNetNode& node, uint8_t extra)
{
    return uint8_t(krCarPathNode::kChoosable | (node.Enabled ? krCarPathNode::kNetFlag : 0) | extra);
}

// The step climbs more steeply than 45 degrees.
bool ClimbsSteeply(const krNetNode& from, const krNetNode& to)
{
    const float dx = to.Position.x - from.Position.x;
    const float dy = to.Position.y - from.Position.y;
    const float dz = to.Position.z - from.Position.z;
    return dy > 0.0f && dy * dy > dx * dx + dz * dz;
}

bool Holds(std::span<krNetNode* const> nodes, const krNetNode* node)
{
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}

// The entity answers where it stands.
bool AskPose(krMessageReceiver* entity, krOrientationData& pose)
{
    pose = {};
    return entity && krSendMessage<krOrientation>(*entity, pose);
}

// One path finder for the builds of this thread: a query leaves it empty, so
// a build finds what a fresh one would, without setting up a record store for
// each checkpoint of the course.
krPathFinder& BuildFinder(krCarNet& net)
{
    thread_local krPathFinder finder;
    finder.net = &net;
    return finder;
}

} // namespace

void InsertSuccessor(krCarPath& path, int32_t into, int32_t index)
{
    std::vector<int32_t>& successors = path[size_t(into)].successors;
    const krCarPathNode& added = path[size_t(index)];
    const bool choosable = added.flags & krCarPathNode::kChoosable;
    auto at = successors.begin();
    for (; at != successors.end(); ++at)
    {
        const krCarPathNode& there = path[size_t(*at)];
        const bool thereChoosable = there.flags & krCarPathNode::kChoosable;
        if (choosable ? !thereChoosable || there.cost > added.cost
                      : !thereChoosable && there.cost > added.cost)
            break;
    }
    successors.insert(at, index);
}

krRacingPathBuilder::krRacingPathBuilder(krCheckpoint& owner, krCarNet& net, int32_t frame)
    : owner_(owner), net_(net), frame_(frame), finder_(BuildFinder(net))
{
}

krCarPath& krRacingPathBuilder::Path()
{
    return *owner_.pathNodes;
}

float krRacingPathBuilder::PathCost(std::span<krNetNode* const> goals, const krNetNode& start)
{
    return finder_.GetPathCost(goals, &start);
}

void krRacingPathBuilder::ClearOwnMarks()
{
    for (uint32_t i = 0; i < net_.Nodes.GetCount(); ++i)
        if (net_.Nodes[i].markOwner == &owner_) net_.Nodes[i].markOwner = nullptr;
}

void krRacingPathBuilder::Build()
{
    owner_.FindGateNodes(net_);
    // Cars and the finish line that hold the lists of an earlier build keep
    // them whole.
    ClearOwnMarks();
    owner_.pathNodes = std::make_shared<krCarPath>();
    owner_.gatePathIndex = std::make_shared<std::vector<int32_t>>();
    owner_.linkPaths.assign(owner_.links.size(), {});

    krScene* scene = owner_.GetOwnerScene();
    std::vector<int32_t> course = owner_.links;
    for (const int32_t id : owner_.links)
    {
        krMessageReceiver* entity = krScene::GetEntity(scene, id);
        if (!entity || !entity->IsKindOf(krFinish::ClassId)) continue;
        // The course runs on through the finish line into the next lap.
        auto& finish = static_cast<krFinish&>(*entity);
        finish.startCheckpoint = owner_.GetPath();
        course = finish.lapLinks;
        break;
    }

    krOrientationData pose;
    const int32_t gameType = CurrentGameType(owner_.Game());
    if (IsRaceGameType(gameType))
        for (const int32_t id : course)
        {
            krMessageReceiver* entity = krScene::GetEntity(scene, id);
            if (AskPose(entity, pose) && entity->IsKindOf(krCheckpoint::ClassId))
                BuildPathTo(static_cast<krCheckpoint&>(*entity));
        }

    for (size_t i = 0; i < course.size() && i < owner_.linkPaths.size(); ++i)
    {
        if (!AskPose(krScene::GetEntity(scene, course[i]), pose) || net_.Nodes.GetCount() == 0) continue;
        const krNetNode* target = &net_.Nodes[uint32_t(net_.FindNearestNode(pose.position))];
        finder_.FindPath(target, owner_.closestGateNode, owner_.linkPaths[i]);
    }
}

void krRacingPathBuilder::BuildPathTo(krCheckpoint& next)
{
    next.FindGateNodes(net_);
    const std::span<krNetNode* const> goals = next.gateNodes;
    for (krNetNode* gate : owner_.gateNodes)
    {
        // The gate node's frame mark stays as it was.
        const auto index = int32_t(Path().size());
        gate->markOwner = &owner_;
        gate->markIndex = index;
        owner_.gatePathIndex->push_back(index);
        const float cost = PathCost(goals, *gate);
        AppendRecord(*gate, cost, krCarPathNode::kGateNode);
        if (cost >= kUnreachable)
        {
            // Growing from it would claim every node the net reaches, one
            // search each, for a path that leads nowhere.
            krConsoleHub::Printf("Checkpoint can not reach the next checkpoint! AI will fail here");
            continue;
        }
        ExpandPath(*gate, goals);
    }
}

void krRacingPathBuilder::ExpandPath(krNetNode& from, std::span<krNetNode* const> goals)
{
    // The depth-first growth on a work stack of its own, in the order the
    // recursion would take: a long road claims thousands of nodes in a row.
    struct Growing
    {
        krNetNode* node;
        int32_t record;
        // The record's cost, read when the node's growth begins.
        float cost;
        size_t nextLink;
    };
    std::vector<Growing> stack{{&from, from.markIndex, Path()[size_t(from.markIndex)].cost, 0}};
    while (!stack.empty())
    {
        Growing& top = stack.back();
        if (top.nextLink == top.node->Links.size())
        {
            stack.pop_back();
            continue;
        }
        krNetNode& node = *top.node;
        krNetNode& successor = *node.Links[top.nextLink++];
        const int32_t record = top.record;
        const float cost = top.cost;
        if (Holds(goals, &successor))
        {
            const int32_t end = AppendRecord(successor, 0.0f, krCarPathNode::kEndNode);
            Claim(successor, end);
            auto& successors = Path()[size_t(record)].successors;
            successors.insert(successors.begin(), end);
            continue;
        }
        if (successor.markOwner == &owner_ && successor.markFrame == frame_)
        {
            // Claimed before in this build, perhaps towards another next gate.
            if (cost < Path()[size_t(successor.markIndex)].cost) continue;
            InsertSuccessor(Path(), record, successor.markIndex);
            continue;
        }
        const float successorCost = PathCost(goals, successor);
        if (cost < successorCost) continue;
        const int32_t claimed = AppendRecord(successor, successorCost, 0);
        Claim(successor, claimed);
        if (ClimbsSteeply(node, successor))
            Path()[size_t(claimed)].flags &= uint8_t(~krCarPathNode::kChoosable);
        InsertSuccessor(Path(), record, claimed);
        stack.push_back({&successor, claimed, successorCost, 0});
    }
}

void krRacingPathBuilder::Claim(krNetNode& node, int32_t index)
{
    node.markOwner = &owner_;
    node.markFrame = frame_;
    node.markIndex = index;
}

int32_t krRacingPathBuilder::AppendRecord(const krNetNode& node, float cost, uint8_t flags)
{
    krCarPath& path = Path();
    const auto index = int32_t(path.size());
    path.push_back({node.Position, cost, {}, FlagsFor(node, flags)});
    return index;
}
