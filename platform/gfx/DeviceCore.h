#pragma once
// What a device shares with the objects it creates: the log, the failure
// injector, and the memory and object bookings. Objects hold it by shared
// pointer, so an object that outlives its device (a caller's leak) still finds
// valid bookkeeping when it is finally released.
#include "platform/gfx/Failures.h"
#include "platform/gfx/Recorder.h"
#include "platform/gfx/Types.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <memory>

namespace gfx
{

class BaseTexture;
class Buffer;
class DrawBackend;
class DrawQueue;
class Surface;

namespace raster
{
struct DrawCall;
} // namespace raster

// Serial ids of device objects: unique for the process, never 0.
uint64_t NextObjectId();

class DeviceCore
{
public:
    DeviceCore(std::shared_ptr<FailureInjector> failures, uint64_t videoMemory, uint64_t systemMemory);
    ~DeviceCore();

    Recorder recorder;
    std::shared_ptr<FailureInjector> failures;

    // Whether `bytes` more fit the budget of the pool: video memory for the
    // default pool, system memory for the others. OutOfVideoMemory or OutOfMemory
    // when not.
    Result CheckBudget(Pool pool, uint64_t bytes) const;
    void Book(Pool pool, uint64_t bytes);
    void Unbook(Pool pool, uint64_t bytes);
    void CountObject(int delta) { liveObjects_.fetch_add(delta); }

    uint64_t VideoBytes() const { return videoBytes_.load(); }
    uint64_t SystemBytes() const { return systemBytes_.load(); }
    uint64_t VideoBudget() const { return videoBudget_; }
    // Objects of the default pool alive now; a reset needs this to be 0 (apart
    // from the device's own surfaces).
    int64_t LiveDefaultPoolObjects() const { return liveDefaultPool_.load(); }
    // Every object of the device alive now (resources, declarations, programs, queries).
    int64_t LiveObjects() const { return liveObjects_.load(); }

    bool lost = false;

    // The draws queued for the CPU's worker threads (set by the device).
    std::unique_ptr<DrawQueue> raster;
    // Executes draws in place of the queue where it can (null: the queue alone).
    std::unique_ptr<DrawBackend> backend;
    // Finish the queued draws that the access depends on: reading a surface
    // waits for draws into it; writing also for draws that sample its texture.
    void BeforeAccess(const Surface& surface, bool write);
    void BeforeSampledWrite(const BaseTexture& texture);
    void BeforeDestroy(const Surface& surface);
    void BeforeDestroy(const BaseTexture& texture);
    void BeforeDestroy(const Buffer& buffer);
    // The CPU is about to draw into or sample these: the backend gives them back.
    void BeforeCpuDraw(const raster::DrawCall& call);

private:
    uint64_t videoBudget_;
    uint64_t systemBudget_;
    std::atomic<uint64_t> videoBytes_{0};
    std::atomic<uint64_t> systemBytes_{0};
    std::atomic<int64_t> liveDefaultPool_{0};
    std::atomic<int64_t> liveObjects_{0};
};

} // namespace gfx
