/*
 * Runs one visibility session for a racing scene. Construction sizes the grid, looks up the fill
 * and test styles, and opens the device backend or else copies the level geometry for cpu
 * backends. It also records each self-drawing entity's boxes once. AddView turns a camera into a
 * view of occluders and items, Run tests a job's views while skipping targets the node already
 * knows, and Merge writes the found targets into the node. Jobs run at once on the main backend,
 * or in batches through BeginAll and FinishAll, with one cpu backend per worker.
 */
#include "viscompiler/krVisSession.h"

#include "engine/core/config/krVariables.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krBoxTransform.h"
#include "engine/core/math/krRandom.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMesh.h"
#include "engine/runtime/krEngine.h"
#include "engine/runtime/krResourceVideo.h"
#include "engine/video/krTextureDesc.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "game/base/messages/krVisibilityMessages.h"
#include "game/camera/krCamera.h"
#include "game/roadnets/krCarNet.h"
#include "game/world/krRacingScene.h"
#include "game/world/krWorldScene.h"
#include "game/world/objects/krWorldObjectBase.h"
#include "game/world/objects/krWorldRender.h"
#include "platform/gfxcpu/RasterWorkers.h"
#include "viscompiler/krVisAppend.h"
#include "viscompiler/krVisCpuOcclusion.h"
#include "viscompiler/krVisDeviceOcclusion.h"
#include "viscompiler/krVisLevelGeometry.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace
{
// Side of the square colour target and depth surface acquired for the device backend.
constexpr int32_t kTargetSize = 1024;
// Vis nodes are tested as a 400 x 200 x 400 box standing on the node, car-net
// nodes as a 100-unit cube standing on theirs.
constexpr krVertex kVisNodeHalf{200.0f, 100.0f, 200.0f, 0.0f};
constexpr krVertex kTrafficNodeHalf{50.0f, 50.0f, 50.0f, 0.0f};
// Jobs gathered ahead per worker, so that every worker has work.
constexpr size_t kJobsPerWorker = 4;

// The unit box placed as the box standing on the point.
krMatrix34 StandingBox(const krVertex& point, const krVertex& half)
{
    // Scales the unit box by the half-sizes and lifts its centre by half.y, so the box rests on
    // the point. A vis node at y 5 gives a box from 5 to 205.
    krMatrix34 m = krMatrix34::Identity;
    m.m[0][0] = half.x;
    m.m[1][1] = half.y;
    m.m[2][2] = half.z;
    m.m[0][3] = point.x;
    m.m[1][3] = point.y + half.y;
    m.m[2][3] = point.z;
    return m;
}

krBox BoxOf(const krMatrix34& unitBox)
{
    // The unit box's bounds carried through the matrix, for the camera's frustum tests.
    return TransformBox(krBox{{0.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f, 0.0f}}, unitBox);
}

// Keeps every box an entity puts down.
class krVisBoxCapture : public krVisBoxSink
{
public:
    explicit krVisBoxCapture(std::vector<krMatrix34>& boxes) : boxes_(boxes) {}
    void AddBox(const krMatrix34& world) override { boxes_.push_back(world); }

private:
    std::vector<krMatrix34>& boxes_;
};

template <class T> bool Contains(const std::vector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// What a node lists for one entry and what its views found so far, by kind:
// every item of every view is looked up here.
class KnownTargets
{
public:
    // Seeds one pointer set per kind from the entry's entity and node lists, the node's traffic
    // list (shared by all entries) and the job's found targets.
    KnownTargets(const krVisNode& node, int32_t entry, const std::vector<krVisTarget>& found)
    {
        const krVisEntry& lists = node.entries[size_t(entry)];
        sets_[Slot(krVisItemKind::Entity)].insert(lists.visibleEntities.begin(), lists.visibleEntities.end());
        sets_[Slot(krVisItemKind::VisNode)].insert(lists.visibleNodes.begin(), lists.visibleNodes.end());
        sets_[Slot(krVisItemKind::TrafficNode)].insert(node.trafficNodes.begin(), node.trafficNodes.end());
        for (const krVisTarget& target : found)
            Add(target);
    }
    // Lookups are made per kind, so the same address under two kinds stays distinct.
    bool Has(const krVisTarget& target) const { return sets_[Slot(target.kind)].count(Pointer(target)) != 0; }
    void Add(const krVisTarget& target) { sets_[Slot(target.kind)].insert(Pointer(target)); }

private:
    // Maps kinds 1..3 to slots 0..2.
    static size_t Slot(krVisItemKind kind) { return size_t(kind) - size_t(krVisItemKind::Entity); }
    static const void* Pointer(const krVisTarget& target)
    {
        switch (target.kind)
        {
        case krVisItemKind::Entity:
            return target.entity;
        case krVisItemKind::VisNode:
            return target.visNode;
        case krVisItemKind::TrafficNode:
            return target.trafficNode;
        }
        // A value outside the enum maps to null.
        return nullptr;
    }

    std::array<std::unordered_set<const void*>, 3> sets_;
};

// The finest detail level of the first variant of the object's model.
void AddModelPieces(const krWorldObjectBase& object, std::vector<krVisPiece>& pieces)
{
    // The pieces point at the object's transform rather than holding a copy of it.
    const krWorldMesh* mesh = object.mesh;
    // An object without a mesh, transform, variant or detail level adds no pieces, so its item
    // draws nothing.
    if (!mesh || !object.transform || mesh->variants.empty() || mesh->variants[0].empty()) return;
    for (const krWorldMeshNode& node : mesh->variants[0][0])
        for (const krWorldDrawEntry& entry : node.drawLists[0])
            pieces.push_back({entry.poolIndex, &entry, object.transform});
}

} // namespace

krVisSession* CurrentVisSession(const krRacingScene& scene)
{
    // Null when there is no tool session or when it is of another type.
    return dynamic_cast<krVisSession*>(scene.toolSession.get());
}

krVisSession::krVisSession(krRacingScene& scene) : scene_(scene)
{
    world_ = scene.GetWorld();
    if (world_) world_->SizeVisGrid(&set_.grid);
    fillStyle_ = GetShaderStyleId(krString(u"Occlusion_DepthFill"));
    testStyle_ = GetShaderStyleId(krString(u"Occlusion_Test"));
    // Without a window the device is the resource device.
    const bool wantDevice = WStrEqualNoCase(krVariables.Get(u"VisOcclusion").GetValue().CStr(), u"device");
    // The device is asked for only when the variable says so and the scene has both an engine and
    // a world.
    krVideo* video =
        wantDevice && scene.GetEngine() && world_ ? GetResourceVideo(*scene.GetEngine()) : nullptr;
    if (!video || !OpenDevice(*video))
    {
        if (wantDevice)
            krConsoleHub::Printf("VisOcclusion: no video device to test with, the cpu tests instead");
        // Static, so the geometry can be built from an empty pool list when the world has no
        // render.
        static const std::vector<krWorldVertexPool> none;
        geometry_ = std::make_unique<krVisLevelGeometry>(
            world_ && world_->worldRender ? world_->worldRender->vertexPools : none);
    }
    CaptureLaps();
}

krVisSession::~krVisSession()
{
    // Only the device backend holds targets and an open scene to close.
    if (!device_) return;
    Suspend();
    ReleaseTargets();
}

void krVisSession::ReleaseTargets()
{
    video_->ReleaseBuffer(targets_.renderTexture);
    video_->ReleaseBuffer(targets_.depthSurface);
    // Also runs after a failed acquire, when either member may still be null.
    targets_.renderTexture = targets_.depthSurface = nullptr;
}

bool krVisSession::OpenDevice(krVideo& video)
{
    video_ = &video;
    krTextureDesc desc;
    desc.Width = desc.Height = desc.AllocWidth = desc.AllocHeight = kTargetSize;
    desc.Levels = 1;
    desc.RenderTarget = 1;
    targets_.renderTexture = video.AcquireTexBuffer(desc);
    const int32_t size[2] = {kTargetSize, kTargetSize};
    targets_.depthSurface = video.AcquireDSBuffer(size, 12, true, 0, 0);
    // If either target is missing, both are released and false sends the constructor to the cpu
    // backend.
    if (!targets_.renderTexture || !targets_.depthSurface)
    {
        ReleaseTargets();
        return false;
    }
    unitBox_ = std::make_unique<krMesh>(&video, krString(u"Models\\UnitBox.KRM"), krString(), 1);
    unitBox_->SetParent(&world_->params);
    device_ = std::make_unique<krVisDeviceOcclusion>(video, *world_, *unitBox_, fillStyle_, testStyle_);
    // Marking the session suspended lets Resume pass its guard, begin the scene and bind both
    // targets.
    suspended_ = true;
    Resume();
    return true;
}

void krVisSession::Suspend()
{
    // Pops the depth-stencil before the render target, the reverse of Resume's pushes. A repeated
    // call does nothing.
    if (!device_ || suspended_) return;
    video_->PopDepthStencil();
    video_->PopRenderTarget();
    video_->EndScene();
    suspended_ = true;
}

void krVisSession::Resume()
{
    if (!device_ || !suspended_) return;
    video_->BeginScene();
    video_->PushRenderTarget(targets_.renderTexture, 0);
    video_->PushDepthStencil(targets_.depthSurface, 0);
    suspended_ = false;
}

// Each entity's lap is put down once; the generator is left as it was, so the
// game goes on with the numbers it would have had.
void krVisSession::CaptureLaps()
{
    const krScene* gameScene = scene_.GetOwnerScene();
    if (!gameScene) return;
    std::vector<krMessageReceiver*> entities;
    gameScene->GetEntitiesHandling(entities, krVisRender::ClassId);
    for (krMessageReceiver* entity : entities)
    {
        CapturedLap lap{entity, {}};
        krVisBoxCapture capture(lap.boxes);
        // The request carries the test style and the capture sink, so the entity puts its boxes
        // into lap.boxes.
        krVisRenderData request{nullptr, 0, testStyle_, &capture};
        const uint32_t generator = GetRandomState();
        entity->HandleMessage(krVisRender::ClassId, &request, int32_t(sizeof(request)), 0, 0);
        SeedRandom(generator);
        laps_.push_back(std::move(lap));
    }
}

const krCarNet* krVisSession::TrafficNet() const
{
    const krCarNet* net = scene_.GetNodeLinks().trafficNet;
    // An empty net counts as none, so no traffic items are built.
    return net && !net->Nodes.IsEmpty() ? net : nullptr;
}

void krVisSession::AddView(krVisJob& job, bool testWorldObjects, const krVertex& position,
                           const krQuaternion& orientation, float fov, float aspect,
                           const std::vector<krMessageReceiver*>* candidates, bool runNow)
{
    krCamera camera;
    camera.position = position;
    camera.orientation = orientation;
    camera.SetNearClip(1.0f);
    camera.SetFarClip(1000000.0f);
    // The viewport carries the aspect, so 1.5 gives 150 by 100.
    const int32_t viewport[4] = {0, 0, int32_t(100.0f * aspect), 100};
    camera.SetViewport(viewport);
    camera.SetFov(fov);
    camera.Update();

    // The frustum list is cleared first, so without candidates or a world no world objects become
    // items.
    set_.frustum.clear();
    krWorldRender* render = world_ ? world_->GetWorldRender() : nullptr;
    if (render) render->visComputeActive = true;
    // The query only reads the candidates.
    if (world_ && candidates)
        world_->Query(&camera, krWorldScene::kQueryPair, &set_,
                      const_cast<std::vector<krMessageReceiver*>*>(candidates), true);
    if (render) render->visComputeActive = false;
    // The visible and grouped lists are moved out and cleared, so the next view's query starts
    // empty.
    const std::vector<krMessageReceiver*> visibleCopy = std::move(set_.visible);
    const std::vector<krVisibleGroup> groupCopy = std::move(set_.groups);
    set_.visible.clear();
    set_.groups.clear();

    krVisView view;
    view.viewProjection = camera.GetViewProjection();
    CollectOccluders(view);
    CollectItems(view, camera, job, testWorldObjects, visibleCopy, groupCopy);
    // Deferred views carry no camera or set, since the camera is a local of this call.
    if (!runNow)
    {
        job.views.push_back(std::move(view));
        return;
    }
    view.camera = &camera;
    view.set = &set_;
    job.views.push_back(std::move(view));
    // Run uses the camera now, while it is still alive, and clears job.views afterwards.
    Run(MainBackend(), job);
}

// What the world render would draw for the set: each batch's draw item at
// each transform submitted to it.
void krVisSession::CollectOccluders(krVisView& view) const
{
    krWorldRender* render = world_ ? world_->worldRender : nullptr;
    if (!render) return;
    const krVisGrid& grid = set_.grid;
    // Grid columns index vertex pools, rows index materials, and batches index draw items. Each
    // loop stops at the shorter of grid and render.
    for (uint32_t c = 0; c < grid.columns.GetCount() && c < render->vertexPools.size(); ++c)
    {
        const std::vector<krWorldMaterial>& materials = render->vertexPools[c].materials;
        for (uint32_t r = 0; r < grid.columns[c].rows.GetCount() && r < materials.size(); ++r)
        {
            const krVisGridRow& batches = grid.columns[c].rows[r];
            for (uint32_t k = 0; k < batches.GetCount() && k < materials[r].drawItems.size(); ++k)
                for (const krMatrix34* transform : batches[k].transforms)
                    view.occluders.push_back({int32_t(c), materials[r].drawItems[k], transform});
        }
    }
}

void krVisSession::CollectItems(krVisView& view, const krCamera& camera, const krVisJob& job,
                                bool testWorldObjects, const std::vector<krMessageReceiver*>& visibleCopy,
                                const std::vector<krVisibleGroup>& groupCopy) const
{
    // Level objects in view that the world render draws: in the frustum list,
    // drawn neither whole nor in parts.
    if (testWorldObjects)
        for (krMessageReceiver* entity : set_.frustum)
        {
            const bool drawnApart = Contains(visibleCopy, entity) ||
                                    std::any_of(groupCopy.begin(), groupCopy.end(),
                                                [&](const krVisibleGroup& g) { return g.entity == entity; });
            if (drawnApart || !entity->IsKindOf(krWorldObjectBase::ClassId)) continue;
            krVisItem item;
            item.target.entity = entity;
            AddModelPieces(*static_cast<krWorldObjectBase*>(entity), item.pieces);
            view.items.push_back(std::move(item));
        }
    // Every lap becomes an item, even one with none of its boxes in view. Such an item draws
    // nothing.
    for (const CapturedLap& lap : laps_)
    {
        krVisItem item;
        item.target.entity = lap.entity;
        for (const krMatrix34& box : lap.boxes)
            if (camera.IsBoxVisible(BoxOf(box))) item.boxes.push_back(box);
        view.items.push_back(std::move(item));
    }
    for (const std::unique_ptr<krVisSampleNode>& node : scene_.visNodes)
    {
        const krMatrix34 box = StandingBox(node->position, kVisNodeHalf);
        if (!camera.IsBoxVisible(BoxOf(box))) continue;
        krVisItem item;
        item.target = {krVisItemKind::VisNode, nullptr, node.get(), nullptr};
        item.boxes.push_back(box);
        view.items.push_back(std::move(item));
    }
    const krCarNet* net = TrafficNet();
    // Traffic nodes are tested only for entry 0 and only when the traffic net has nodes.
    if (job.entry != 0 || !net) return;
    for (const krNetNode& node : net->Nodes)
    {
        const krMatrix34 box = StandingBox(node.Position, kTrafficNodeHalf);
        if (!camera.IsBoxVisible(BoxOf(box))) continue;
        krVisItem item;
        item.target = {krVisItemKind::TrafficNode, nullptr, nullptr, &node};
        item.boxes.push_back(box);
        view.items.push_back(std::move(item));
    }
}

krVisJob krVisSession::GatherNode(krVisNode* node, bool testWorldObjects, const krVertex& position,
                                  const std::vector<krMessageReceiver*>* candidates, bool runNow)
{
    krVisJob job;
    job.node = node;
    job.entry = node->FindOrAddEntry(0);
    // R turns half a turn about y: the quaternion of the y axis and the half
    // angle -pi/2.
    krQuaternion turn{0.0f, std::sin(-1.5707964f), 0.0f, std::cos(-1.5707964f)};
    const krMatrix33 r = turn.ToMatrix();
    struct Face
    {
        krVertex forward, up;
    };
    static constexpr Face kFaces[6] = {
        {{-1, 0, 0, 0}, {0, 1, 0, 0}}, {{1, 0, 0, 0}, {0, 1, 0, 0}}, {{0, 1, 0, 0}, {0, 0, -1, 0}},
        {{0, -1, 0, 0}, {0, 0, 1, 0}}, {{0, 0, 1, 0}, {0, 1, 0, 0}}, {{0, 0, -1, 0}, {0, 1, 0, 0}},
    };
    for (const Face& face : kFaces)
    {
        // Each face's basis has the columns side (up cross forward), up and forward, and r then
        // turns it. The six forwards are -x, +x, +y, -y, +z and -z.
        const krVertex side = Cross(face.up, face.forward);
        krMatrix33 basis;
        const krVertex columns[3] = {side, face.up, face.forward};
        for (int c = 0; c < 3; ++c)
        {
            basis.m[0][c] = columns[c].x;
            basis.m[1][c] = columns[c].y;
            basis.m[2][c] = columns[c].z;
        }
        krQuaternion orientation;
        orientation.FromMatrix(r * basis);
        // Every face is a square view, aspect 1, at kFaceFov.
        AddView(job, testWorldObjects, position, orientation, kFaceFov, 1.0f, candidates, runNow);
    }
    return job;
}

void krVisSession::Run(krVisOcclusion& backend, krVisJob& job)
{
    std::vector<const krVisItem*> items;
    std::vector<int32_t> samples;
    // The known set is built once per job, so an item found in one view is not tested again in
    // later ones. An entity seen in the first face is skipped in the other five.
    KnownTargets known(*job.node, job.entry, job.found);
    for (const krVisView& view : job.views)
    {
        items.clear();
        for (const krVisItem& item : view.items)
            if (!known.Has(item.target)) items.push_back(&item);
        backend.BeginView(view);
        backend.Test(view, items, samples);
        backend.EndView();
        // An item counts as found at kVisVisibleSamples or more, and samples holds one value per
        // listed item in list order.
        for (size_t i = 0; i < items.size(); ++i)
            if (samples[i] >= kVisVisibleSamples)
            {
                job.found.push_back(items[i]->target);
                known.Add(items[i]->target);
            }
    }
    // Views are dropped once they have run, which also frees their items.
    job.views.clear();
}

void krVisSession::Merge(const krVisJob& job) const
{
    krVisNode& node = *job.node;
    std::vector<krMessageReceiver*> entities;
    std::vector<krVisNode*> visNodes;
    std::vector<const krNetNode*> trafficNodes;
    for (const krVisTarget& target : job.found)
    {
        if (target.kind == krVisItemKind::Entity) entities.push_back(target.entity);
        if (target.kind == krVisItemKind::VisNode) visNodes.push_back(target.visNode);
        if (target.kind == krVisItemKind::TrafficNode) trafficNodes.push_back(target.trafficNode);
    }
    krVisEntry& entry = node.entries[size_t(job.entry)];
    AppendMissing(entities, entry.visibleEntities);
    AppendMissing(visNodes, entry.visibleNodes);
    // The node's traffic net is set only when traffic nodes were found.
    if (!trafficNodes.empty())
    {
        node.trafficNet = scene_.GetNodeLinks().trafficNet;
        AppendMissing(trafficNodes, node.trafficNodes);
    }
}

krVisOcclusion& krVisSession::MainBackend()
{
    if (device_) return *device_;
    // The main cpu backend is made on first use, over the shared geometry.
    if (!mainCpu_) mainCpu_ = std::make_unique<krVisCpuOcclusion>(*geometry_);
    return *mainCpu_;
}

gfx::raster::Workers& krVisSession::Workers()
{
    if (!workers_)
    {
        // VisThreads defaults to 0, and a negative value is taken as 0. workerCpu_ gets one empty
        // slot per worker.
        const int32_t threads = krVariables.Get(u"VisThreads").GetInt(0);
        workers_ = std::make_unique<gfx::raster::Workers>(uint32_t(std::max(threads, 0)));
        workerCpu_.resize(workers_->Count());
    }
    return *workers_;
}

size_t krVisSession::BatchSize()
{
    // The device runs one job per batch, and the cpu four per worker, so 8 workers take 32.
    return device_ ? 1 : size_t(Workers().Count()) * kJobsPerWorker;
}

void krVisSession::BeginAll(std::vector<krVisJob>& jobs)
{
    if (device_)
    {
        // Device jobs run at once on the calling thread, so FinishAll has nothing to wait for
        // afterwards.
        for (krVisJob& job : jobs)
            Run(*device_, job);
        return;
    }
    if (!runJob_)
        // Each worker index is served by one thread at a time, so its backend
        // is made and used by that thread alone.
        runJob_ = [this](uint32_t index, uint32_t worker)
        {
            std::unique_ptr<krVisCpuOcclusion>& backend = workerCpu_[worker];
            if (!backend) backend = std::make_unique<krVisCpuOcclusion>(*geometry_);
            Run(*backend, (*running_)[index]);
        };
    // running_ points at the caller's jobs, which must stay in place until FinishAll returns.
    running_ = &jobs;
    Workers().Begin(uint32_t(jobs.size()), runJob_);
}

void krVisSession::FinishAll()
{
    if (!running_) return;
    // Waits for the workers and then forgets the batch. Without a begun cpu batch it does nothing.
    Workers().Finish();
    running_ = nullptr;
}
