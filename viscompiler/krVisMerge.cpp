/*
 * Merges vis lists between sample nodes that lie close together and clears the scene's vis nodes.
 * Each node copies from a snapshot taken before any merge, so lists do not chain from node to node
 * within one pass.
 */
#include "engine/runtime/krEngine.h"
#include "game/world/krRacingScene.h"
#include "viscompiler/krVisAppend.h"
#include "viscompiler/krVisCommands.h"

#include <algorithm>

namespace
{
constexpr float kMergeReach = 2.1f;
} // namespace

// Each source entry is added into the target's entry of the same key, which GetEntry provides.
void MergeVisLists(const std::vector<krVisEntry>& source, krVisNode& target)
{
    for (const krVisEntry& entry : source)
    {
        krVisEntry& into = target.GetEntry(entry.key);
        AppendMissing(entry.visibleEntities, into.visibleEntities);
        AppendMissing(entry.visibleNodes, into.visibleNodes);
    }
}

void MergeVisNodes(krRacingScene& scene, float threshold)
{
    // A node takes what its neighbours saw before the merge, not what was
    // merged into them meanwhile.
    std::vector<std::vector<krVisEntry>> snapshot;
    snapshot.reserve(scene.visNodes.size());
    for (const std::unique_ptr<krVisSampleNode>& node : scene.visNodes)
        snapshot.push_back(node->entries);
    for (size_t a = 0; a < scene.visNodes.size(); ++a)
    {
        krVisSampleNode& target = *scene.visNodes[a];
        for (size_t b = 0; b < scene.visNodes.size(); ++b)
        {
            if (a == b) continue;
            const krVisSampleNode& other = *scene.visNodes[b];
            // The reach is 2.1 times the largest of both radii and the threshold. Radii 10 and 30
            // with threshold 20 give 63, so the two nodes merge when they are closer than 63.
            const float reach = kMergeReach * std::max({target.radius, other.radius, threshold});
            const krVertex delta = other.position - target.position;
            if (delta.LengthSquared() < reach * reach) MergeVisLists(snapshot[b], target);
        }
    }
    // Restarts the engine's frame timer once all pairs are done, when the scene has an engine.
    if (krEngine* engine = scene.GetEngine()) engine->RestartFrameTimer();
}

void ClearVisNodes(krRacingScene& scene)
{
    scene.RetireVisNodes();
}
