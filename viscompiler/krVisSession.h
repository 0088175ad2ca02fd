#pragma once
// What the visibility precomputation holds from PrepareOcclusionRendering to
// RestoreOcclusionRenderState: the backend, the visible set every view reuses,
// the level geometry (cpu) or the unit box mesh (device), and the boxes each
// self-drawing entity put down along its lap, captured once.
//
// A node's computation is a job: its views are built on the main thread (the
// world scene's query and its krVisTest messages run there), run by a backend
// on any thread (reading only the level, the nodes' positions and the job's own
// node), and merged into the node's lists on the main thread, in node order.
#include "engine/core/math/krQuaternion.h"
#include "engine/core/math/krVertex.h"
#include "game/world/krRacingScene.h"
#include "viscompiler/krVisOcclusion.h"
#include "viscompiler/krVisPrecompute.h"
#include "game/world/vis/krVisibleSet.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class krCarNet;
class krMesh;
class krVideo;
class krVisCpuOcclusion;
class krVisDeviceOcclusion;
class krVisLevelGeometry;
class krWorldScene;
namespace gfx::raster
{
class Workers;
}

struct krVisJob
{
    krVisNode* node = nullptr;
    int32_t entry = 0;
    // Views still to run; emptied once they ran.
    std::vector<krVisView> views;
    // What the views found visible, in the order found, each once.
    std::vector<krVisTarget> found;
};

class krVisSession : public krSceneToolSession
{
public:
    // Field of view of a cube face: 91 degrees.
    static constexpr float kFaceFov = 3.14159265f / 180.0f * 91.0f;

    explicit krVisSession(krRacingScene& scene);
    ~krVisSession();
    krVisSession(const krVisSession&) = delete;
    krVisSession& operator=(const krVisSession&) = delete;

    krRacingScene& GetScene() const { return scene_; }
    bool UsesDevice() const { return device_ != nullptr; }
    krOcclusionTargets& GetTargets() { return targets_; }
    // Unbinds the device targets and ends the scene, so that something else can
    // be drawn and presented; Resume binds them again.
    void Suspend();
    void Resume();

    // Adds one view to the job (main thread). With runNow it runs at once on
    // the main thread's backend, and the world scene's always-drawn entities
    // join the device backend's depth fill.
    void AddView(krVisJob& job, bool testWorldObjects, const krVertex& position, const krQuaternion& orientation,
                 float fov, float aspect, const std::vector<krMessageReceiver*>* candidates, bool runNow);
    // The six cube faces from the position.
    krVisJob GatherNode(krVisNode* node, bool testWorldObjects, const krVertex& position,
                        const std::vector<krMessageReceiver*>* candidates, bool runNow);
    // Runs the job's views on a backend; any thread, one job per thread.
    static void Run(krVisOcclusion& backend, krVisJob& job);
    // Adds what the job found to its node's lists (main thread).
    void Merge(const krVisJob& job) const;
    // Runs every job, on worker threads with the cpu backend ("VisThreads",
    // 0 = one per core), leaving the main thread free to gather the next jobs
    // until it joins in with FinishAll; the jobs stay put until then. The
    // device runs them all at once on the main thread.
    void BeginAll(std::vector<krVisJob>& jobs);
    void FinishAll();
    // Jobs worth gathering ahead of one BeginAll.
    size_t BatchSize();

    // The traffic net when it has a node, else null.
    const krCarNet* TrafficNet() const;

private:
    // False (nothing held) when the device cannot make the targets.
    bool OpenDevice(krVideo& video);
    void ReleaseTargets();
    void CaptureLaps();
    void CollectOccluders(krVisView& view) const;
    void CollectItems(krVisView& view, const krCamera& camera, const krVisJob& job, bool testWorldObjects,
                      const std::vector<krMessageReceiver*>& visibleCopy,
                      const std::vector<krVisibleGroup>& groupCopy) const;
    krVisOcclusion& MainBackend();
    gfx::raster::Workers& Workers();

    struct CapturedLap
    {
        krMessageReceiver* entity = nullptr;
        std::vector<krMatrix34> boxes;
    };

    krRacingScene& scene_;
    krWorldScene* world_ = nullptr;
    // The device backend's device.
    krVideo* video_ = nullptr;
    krOcclusionTargets targets_;
    krVisibleSet set_;
    int32_t fillStyle_ = 0;
    int32_t testStyle_ = 0;
    bool suspended_ = false;
    std::vector<CapturedLap> laps_;
    std::unique_ptr<krVisLevelGeometry> geometry_;
    std::unique_ptr<krMesh> unitBox_;
    std::unique_ptr<krVisDeviceOcclusion> device_;
    std::unique_ptr<krVisCpuOcclusion> mainCpu_;
    std::unique_ptr<gfx::raster::Workers> workers_;
    std::vector<std::unique_ptr<krVisCpuOcclusion>> workerCpu_;
    // The run BeginAll began: one job on one worker's backend.
    std::vector<krVisJob>* running_ = nullptr;
    std::function<void(uint32_t, uint32_t)> runJob_;
};

// The scene's open session, or null outside Prepare and Restore.
krVisSession* CurrentVisSession(const krRacingScene& scene);
