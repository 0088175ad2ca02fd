#include "platform/gfx/Query.h"

#include "platform/gfx/DeviceCore.h"

#include <cstring>

namespace gfx
{

Query::Query(std::shared_ptr<DeviceCore> core, QueryType type) : DeviceChild(std::move(core)), type_(type) {}

Result Query::Issue(uint32_t flags)
{
    Result r = Result::Ok;
    if (flags == IssueFlags::Begin && type_ == QueryType::Occlusion)
        phase_ = Phase::Building;
    else if (flags == IssueFlags::End)
    {
        pending_ = type_ == QueryType::Occlusion ? Core().failures->TakeOcclusion() : OcclusionResult{0, 1};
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
    if (Core().lost)
        r = Result::DeviceLost;
    else if (phase_ != Phase::Issued || (data && size < GetDataSize()))
        r = Result::InvalidCall;
    else if (pending_.notReadyPolls > 0)
    {
        --pending_.notReadyPolls;
        r = Result::False;
    }
    else
    {
        if (data) std::memcpy(data, &pending_.pixels, sizeof pending_.pixels);
        r = Result::Ok;
    }
    Core().recorder.Add({Call::QueryGetData, r, Id(), 0, {flags}});
    return r;
}

} // namespace gfx
