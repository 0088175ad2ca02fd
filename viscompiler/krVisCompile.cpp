/*
 * Runs the visibility compile in batches of session.BatchSize nodes, starting at the scene's
 * compile cursor. The jobs of a batch's active nodes are gathered on this thread, started on the
 * session, and the next batch is gathered before FinishAll; results are then merged node by node
 * in index order, followed by border traffic. Reference counts feed the progress panel, a
 * temporary file is written at every 50th index, and the cursor advances after each node, so it
 * always names the first node not yet finished. Occlusion rendering is prepared first and restored
 * at the end, followed by a restart of the engine's frame timer.
 */
#include "viscompiler/krVisCompile.h"

#include "engine/core/base/krTimer.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/runtime/krEngine.h"
#include "game/world/krRacingScene.h"
#include "viscompiler/krVisCompilePanel.h"
#include "viscompiler/krVisSession.h"
#include "viscompiler/krVisTrafficBorder.h"

#include <algorithm>

namespace
{
// A temporary file is saved at every node index that is a multiple of this.
constexpr int32_t kSaveInterval = 50;

// Adds the sizes of every entry's entity and node lists, plus the traffic list; progress starts at
// zero on each call, so a resumed compile counts only the nodes handled since the resume.
void Count(const krVisNode& node, krVisCompileProgress& progress)
{
    for (const krVisEntry& entry : node.entries)
    {
        progress.entities += int64_t(entry.visibleEntities.size());
        progress.visNodes += int64_t(entry.visibleNodes.size());
    }
    progress.trafficNodes += int64_t(node.trafficNodes.size());
}

// The jobs of the active nodes first..end - 1 (main thread).
std::vector<krVisJob> GatherNodes(krRacingScene& scene, krVisSession& session, bool testWorldObjects,
                                  int32_t first, int32_t end)
{
    std::vector<krVisJob> jobs;
    // Inactive nodes get no job, so the vector holds jobs in the order of the active nodes; the
    // merge loop depends on that order through pending[next++].
    for (int32_t c = first; c < end; ++c)
    {
        krVisSampleNode& node = *scene.visNodes[size_t(c)];
        if (node.active)
            jobs.push_back(session.GatherNode(&node, testWorldObjects, node.position, &scene.levelObjects,
                                              session.UsesDevice()));
    }
    return jobs;
}
} // namespace

void CompileVisData(krRacingScene& scene, bool testWorldObjects)
{
    PrepareOcclusionRendering(scene);
    krVisSession& session = *CurrentVisSession(scene);
    krEngine* engine = scene.GetEngine();
    krVisCompileProgress progress;
    krTimer timer;
    timer.Start();
    const int32_t count = int32_t(scene.visNodes.size());
    // A negative cursor is treated as 0.
    scene.compileCursor = std::max(scene.compileCursor, 0);
    // Clamps the batch to the node count; the 64-bit sum cannot overflow near the int32 limit.
    // With count 120, a batch size of 50 and first 100, the batch ends at 120.
    const auto batchEnd = [&](int32_t first)
    { return int32_t(std::min<int64_t>(count, int64_t(first) + int64_t(session.BatchSize()))); };
    std::vector<krVisJob> gathered =
        GatherNodes(scene, session, testWorldObjects, scene.compileCursor, batchEnd(scene.compileCursor));
    while (scene.compileCursor < count)
    {
        // Nodes are gathered on this thread, the next batch while the workers
        // run this one; what follows a node's computation happens here, in
        // node order, so that lists, saves and files do not depend on the
        // number of threads.
        const int32_t first = scene.compileCursor;
        const int32_t end = batchEnd(first);
        std::vector<krVisJob> pending = std::move(gathered);
        session.BeginAll(pending);
        // When end equals count the range is empty and nothing more is gathered, so the loop ends
        // after this batch.
        gathered = GatherNodes(scene, session, testWorldObjects, end, batchEnd(end));
        session.FinishAll();
        // Indexes pending; it advances only on active nodes, matching the way GatherNodes skipped
        // the inactive ones.
        size_t next = 0;
        for (int32_t c = first; c < end; ++c)
        {
            krVisSampleNode& node = *scene.visNodes[size_t(c)];
            if (engine && engine->GetVideo())
            {
                session.Suspend();
                DrawVisCompilePanel(*engine, progress, c, count);
                session.Resume();
            }
            krConsoleHub::Printf("Computing node %d", c);
            if (node.active)
            {
                // The job gathered for this node, which FinishAll has completed.
                session.Merge(pending[next++]);
                krVisBorderTraffic(node, session.TrafficNet(), scene);
            }
            krConsoleHub::Printf("Counting node %d", c);
            Count(node, progress);
            progress.elapsed += timer.Lap();
            // Index 0 also matches, so saves follow nodes 0, 50, 100 and so on.
            if (c % kSaveInterval == 0)
            {
                krConsoleHub::Printf("Saving visdata");
                WriteVisData(scene, krString(u"Maps\\TempVis.KRV"));
            }
            krConsoleHub::Printf("Finished %d", c);
            // Set only after the node's merge, count and save, so stopping leaves the cursor at
            // the first unfinished node.
            scene.compileCursor = c + 1;
        }
    }
    RestoreOcclusionRenderState(scene);
    if (engine) engine->RestartFrameTimer();
}
