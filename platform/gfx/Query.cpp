/*
 * Tracks one query through Idle, Building and Issued phases. An occlusion begin hands a fresh
 * shared counter to the draw queue and backend, and its end withdraws it and takes any scripted
 * result; an event end inserts a backend fence. GetData answers from the script, then the fence,
 * then the counter. Every Issue and GetData is logged to the core's recorder.
 */
#include "platform/gfx/Query.h"

#include "platform/gfx/DeviceCore.h"
#include "platform/gfx/DrawBackend.h"
#include "platform/gfx/DrawQueue.h"

#include <algorithm>
#include <cstring>

namespace gfx
{

Query::Query(std::shared_ptr<DeviceCore> core, QueryType type) : DeviceChild(std::move(core)), type_(type) {}

Query::~Query()
{
    if (counter_ && Core().raster) Core().raster->CloseCounter(counter_);
    if (counter_ && Core().backend) Core().backend->CloseCounter(counter_);
    if (fence_ && Core().backend) Core().backend->ForgetFence(fence_);
}

Result Query::Issue(uint32_t flags)
{
    Result r = Result::Ok;
    DrawQueue* raster = Core().raster.get();
    DrawBackend* backend = Core().backend.get();
    // Flags must be exactly Begin or End, and Begin only counts for occlusion queries; Begin on an
    // event, or both bits together, fall to InvalidCall.
    if (flags == IssueFlags::Begin && type_ == QueryType::Occlusion)
    {
        if (raster && counter_) raster->CloseCounter(counter_);
        if (backend && counter_) backend->CloseCounter(counter_);
        // A fresh counter: draws of an earlier round may still be queued.
        counter_ = std::make_shared<std::atomic<uint64_t>>(0);
        if (raster) raster->OpenCounter(counter_);
        if (backend) backend->OpenCounter(counter_);
        phase_ = Phase::Building;
    }
    else if (flags == IssueFlags::End)
    {
        if (raster && counter_) raster->CloseCounter(counter_);
        if (backend && counter_) backend->CloseCounter(counter_);
        // Events get a fixed result of one with no not-ready polls, so GetData reports true as
        // soon as the fence allows.
        scripted_ = type_ == QueryType::Occlusion ? Core().failures->TakeOcclusion() : OcclusionResult{0, 1};
        // An event is signalled once the backend has done the work issued before it.
        if (type_ == QueryType::Event && backend)
        {
            if (fence_) backend->ForgetFence(fence_);
            fence_ = backend->InsertFence();
        }
        phase_ = Phase::Issued;
    }
    else
        r = Result::InvalidCall;
    Core().recorder.Add({Call::QueryIssue, r, Id(), 0, {flags}});
    return r;
}

Result Query::GetData(void* data, uint32_t size, uint32_t flags)
{
    Result r;
    // The checks run in this order, so a lost device wins over a bad phase and a scripted delay
    // wins over the fence.
    if (Core().lost)
        r = Result::DeviceLost;
    else if (phase_ != Phase::Issued || (data && size < GetDataSize()))
        r = Result::InvalidCall;
    else if (scripted_ && scripted_->notReadyPolls > 0)
    {
        // Script {2, 50}: the first two polls return False, the third Ok with 50.
        --scripted_->notReadyPolls;
        r = Result::False;
    }
    else if (fence_ && Core().backend && !Core().backend->FenceDone(fence_, flags & GetDataFlags::Flush))
        r = Result::False;
    else
    {
        uint32_t pixels = scripted_ ? scripted_->pixels : 0;
        if (!scripted_ && counter_)
        {
            // The draw queue is finished and the backend's counters settled before the counter is
            // read.
            if (Core().raster) Core().raster->Finish();
            if (Core().backend) Core().backend->SettleCounters();
            // Clamped to the 32-bit maximum because a result holds only 4 bytes.
            pixels = uint32_t(std::min<uint64_t>(counter_->load(), 0xFFFFFFFFu));
        }
        if (data) std::memcpy(data, &pixels, sizeof pixels);
        r = Result::Ok;
    }
    Core().recorder.Add({Call::QueryGetData, r, Id(), 0, {flags}});
    return r;
}

} // namespace gfx
