#pragma once
// Occlusion and event queries. An occlusion query counts the pixels drawn between
// its begin and its end that pass the depth and stencil tests; a result scripted
// through the failure injector (not ready for k polls, then n pixels) replaces
// the count.
#include "platform/gfx/DeviceChild.h"
#include "platform/gfx/Failures.h"

#include <atomic>
#include <memory>
#include <optional>

namespace gfx
{

enum class QueryType : uint32_t
{
    Event = 8,
    Occlusion = 9,
};

namespace IssueFlags
{
constexpr uint32_t End = 0x1;
constexpr uint32_t Begin = 0x2;
} // namespace IssueFlags

namespace GetDataFlags
{
constexpr uint32_t Flush = 0x1;
} // namespace GetDataFlags

class Query : public DeviceChild
{
public:
    Query(std::shared_ptr<DeviceCore> core, QueryType type);
    ~Query() override;

    QueryType GetType() const { return type_; }
    // Bytes of a result: a 32-bit pixel count or a 32-bit boolean.
    uint32_t GetDataSize() const { return 4; }

    Result Issue(uint32_t flags);
    // False while the result is not ready; Ok with the result written to `data`
    // (when given); InvalidCall before the query has been ended, or for a buffer
    // smaller than GetDataSize; DeviceLost while the device is lost.
    Result GetData(void* data, uint32_t size, uint32_t flags);

private:
    enum class Phase
    {
        Idle,
        Building,
        Issued,
    };
    QueryType type_;
    Phase phase_ = Phase::Idle;
    std::optional<OcclusionResult> scripted_;
    std::shared_ptr<std::atomic<uint64_t>> counter_;
    uint64_t fence_ = 0; // of the backend, for an event
};

} // namespace gfx
