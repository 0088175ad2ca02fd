/*
 * Feeds the billboard worker and runs it. Build copies the map and the layer description into the
 * generator once and starts the worker. Each PrepareCameraSlot fills a slot and sets work_. The
 * worker then generates into generated_ and sets done_, and WaitForCycle blocks on done_ before
 * the result is read. The destructor raises stop_ and sets work_, so an idle worker wakes, sees
 * the flag and returns.
 */
#include "game/fx/environment/krBillboardFoliage.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/video/shaders/krShader.h"
#include "game/camera/krCamera.h"
#include "game/fx/environment/krFoliage.h"

#include <algorithm>
#include <cmath>

namespace
{
// Used when the settings give no FoliageRange.
constexpr float kDefaultFoliageRange = 75.0f;

// Truncates toward zero; far outside the map is as good as any value there.
int32_t BillboardCellOf(float position, float extent, int32_t cells)
{
    // Example: position 30, extent 120 and 64 cells give cell 16; a non-positive extent puts
    // everything in cell 0.
    const float cell = extent > 0.0f ? position / extent * float(cells) : 0.0f;
    // NaN and magnitudes of 1e9 or more fail the test and are clamped to ±1e9, which keeps the
    // int32 cast in range.
    if (!(std::fabs(cell) < 1e9f)) return cell > 0.0f ? 1000000000 : -1000000000;
    return int32_t(cell);
}
} // namespace

krBillboardFoliage::~krBillboardFoliage()
{
    stop_.store(true);
    // Without this an idle worker would stay blocked in work_.Wait, and Join would never return.
    work_.Set();
    if (worker_.IsStarted()) worker_.Join();
    // The events are closed only after Join, once the worker can no longer touch them.
    work_.Close();
    done_.Close();
}

void krBillboardFoliage::Build(krFoliage& foliage, const krFoliageMapView& map)
{
    (void)foliage;
    if (shader_)
    {
        if (!objects.empty())
            shader_->SetData(shader_->AddParam(krString(u"Objects"), krShaderParamArray, true, true),
                             objects.data(), int32_t(objects.size() * sizeof(krFoliageObject)));
        shader_->SetData(shader_->AddParam(krString(u"TerrainOffset"), krShaderParamVector, true, true),
                         &map.offset, int32_t(sizeof(krVertex)));
        shader_->SetData(shader_->AddParam(krString(u"TerrainSize"), krShaderParamVector, true, true),
                         &map.size, int32_t(sizeof(krVertex)));
    }
    // Every level the bits can hold has an amount.
    if (amounts.size() < LevelCount()) amounts.resize(LevelCount(), 0);
    generator_.map = map.map;
    generator_.width = map.width;
    generator_.height = map.height;
    generator_.heightMask = map.heightMask;
    // Example: size.x 512 over a width of 256 gives halfCellWidth 1.0; a zero width or zero level
    // count gives 0 rather than a division by zero.
    generator_.halfCellWidth = map.width > 0 ? map.size.x / float(2 * map.width) : 0.0f;
    generator_.heightStep = map.heightLevels > 0 ? map.size.y / float(map.heightLevels) : 0.0f;
    generator_.halfCellDepth = map.height > 0 ? map.size.z / float(2 * map.height) : 0.0f;
    generator_.layerMask = mask;
    generator_.shift = shift;
    generator_.amounts = amounts;
    generator_.seed = uint32_t(seed);
    // Fixed from here on: the worker reads them without a lock.
    generator_.weightedObjects = weightedObjects;
    // Sized to the full capacity once, so the worker writes into it without reallocating.
    generated_.resize(size_t(kFoliageInstanceCapacity));
    // At -1 the next Render counts frame 0, an even frame, which waits for this first cycle.
    ownFrame_ = -1;
    // Slot 0 is primed with a default camera, so a cycle is under way before the first draw.
    PrepareCameraSlot(nullptr, map.offset, map.size, 0);
    worker_.Start(&krBillboardFoliage::GenerateInstances, this, 1.0f);
    workerRunning_ = worker_.IsStarted();
}

void krBillboardFoliage::PrepareCameraSlot(const krCamera* camera, const krVertex& offset,
                                           const krVertex& size, int32_t slot)
{
    krCamera fallback;
    if (!camera)
    {
        fallback.Update();
        camera = &fallback;
    }
    // slot & 1 picks one of the two slots, so callers can pass an ever-growing slot number.
    krFoliageCameraSlot& target = slots_[slot & 1];
    target.column = BillboardCellOf(camera->position.x - offset.x, size.x, generator_.width);
    target.row = BillboardCellOf(camera->position.z - offset.z, size.z, generator_.height);
    for (int i = 0; i < 6; ++i)
    {
        const krFrustumPlane& plane = camera->planes[i];
        // The plane moved into foliage coordinates, then pushed out by the
        // cell's box.
        const float local = plane.distance - Dot(plane.normal, offset);
        target.normals[i] = plane.normal;
        // Example: absNormal (1, 0, 0) with halfCellWidth 1 lowers the distance by 2.
        target.distances[i] = local - plane.absNormal.x * 2.0f * generator_.halfCellWidth -
                              plane.absNormal.y * 2.0f * tallest -
                              plane.absNormal.z * 2.0f * generator_.halfCellDepth;
    }
    // Read here, not on the worker: the variable table is the main thread's.
    const float range = game_.GetSettings().Get(u"FoliageRange").GetFloat(kDefaultFoliageRange);
    target.range = FoliageRangeInCells(range, generator_.halfCellWidth, generator_.halfCellDepth,
                                       generator_.width, generator_.height);
    // Set only after the slot is complete, so the worker woken by work_ reads a finished slot.
    currentSlot_ = slot;
    work_.Set();
}

bool krBillboardFoliage::WaitForCycle()
{
    // Without a worker done_ is never set, and waiting on it would block forever.
    if (!workerRunning_) return false;
    done_.Wait();
    return true;
}

std::span<const krFoliageInstance> krBillboardFoliage::Generated() const
{
    return {generated_.data(), size_t(generatedCount_)};
}

int32_t krBillboardFoliage::GenerateInstances(krThread*, void* user)
{
    static_cast<krBillboardFoliage*>(user)->RunWorker();
    return 0;
}

void krBillboardFoliage::RunWorker()
{
    // The first wait is for the slot Build primes.
    work_.Wait();
    if (stop_.load()) return;
    for (;;)
    {
        // generatedCount_ is written here and read by the main thread only after done_, which
        // orders the two.
        generatedCount_ = GenerateFoliageInstances(generator_, slots_[currentSlot_ & 1], generated_);
        if (stop_.load()) return;
        done_.Set();
        // After publishing with done_, the worker idles until the next PrepareCameraSlot.
        work_.Wait();
        if (stop_.load()) return;
    }
}
