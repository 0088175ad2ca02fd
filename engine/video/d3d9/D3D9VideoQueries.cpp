// Occlusion queries: the device's query objects are recycled through a spare
// pool, so no more are made than were ever registered at once, and results are
// handed to their owners after every presented frame.
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krOcclusionQuery.h"

#include <algorithm>

struct krDeviceQuery
{
    gfx::Ref<gfx::Query> Query;
};

namespace
{

// The device's query for a handle, taken from the spare pool when it has one.
krDeviceQuery* MakeDeviceQuery(gfx::Device* device, std::vector<gfx::Ref<gfx::Query>>& spares)
{
    gfx::Ref<gfx::Query> query;
    if (!spares.empty())
    {
        query = std::move(spares.back());
        spares.pop_back();
    }
    else if (device == nullptr || gfx::Failed(device->CreateQuery(gfx::QueryType::Occlusion, &query)))
        return nullptr;
    return new krDeviceQuery{std::move(query)};
}

} // namespace

void D3D9Video::CreateQuery(krOcclusionQuery* query)
{
    query->Video = this;
    query->DeviceQuery = MakeDeviceQuery(Device.Get(), SpareQueries);
    if (query->DeviceQuery == nullptr) return;
    Queries.push_back(query);
}

void D3D9Video::ReleaseQuery(krOcclusionQuery* query)
{
    if (query->DeviceQuery)
    {
        SpareQueries.push_back(std::move(query->DeviceQuery->Query));
        delete query->DeviceQuery;
        query->DeviceQuery = nullptr;
    }
    query->Video = nullptr;
    // A result that can no longer arrive.
    query->Pending = false;
    const auto found = std::find(Queries.begin(), Queries.end(), query);
    if (found == Queries.end()) return;
    const int64_t index = found - Queries.begin();
    Queries.erase(found);
    // A poll under way goes on with the query that followed.
    if (index <= pollIndex_) --pollIndex_;
    if (index < pollEnd_) --pollEnd_;
}

void D3D9Video::BeginQuery(krOcclusionQuery* query, int32_t)
{
    if (query->DeviceQuery) query->DeviceQuery->Query->Issue(gfx::IssueFlags::Begin);
}

void D3D9Video::EndQuery(krOcclusionQuery* query, int32_t)
{
    if (query->DeviceQuery == nullptr) return;
    query->Pending = true;
    query->DeviceQuery->Query->Issue(gfx::IssueFlags::End);
}

void D3D9Video::PollQueries(bool flush)
{
    // An owner may release its query, or another, or make new ones from its
    // callbacks: the walk follows the list as it changes, and queries made
    // during it wait for the next poll.
    if (pollEnd_ >= 0) return;
    pollEnd_ = int64_t(Queries.size());
    for (pollIndex_ = 0; pollIndex_ < pollEnd_; ++pollIndex_)
    {
        krOcclusionQuery* query = Queries[size_t(pollIndex_)];
        query->FrameCountdown = std::max(query->FrameCountdown - 1, 0);
        uint32_t pixels = 0;
        if (!query->Pending || query->DeviceQuery == nullptr ||
            query->DeviceQuery->Query->GetData(&pixels, sizeof pixels,
                                               flush ? gfx::GetDataFlags::Flush : 0) != gfx::Result::Ok)
            continue;
        query->OnOcclusion(pixels == 0, 0);
        const bool stillHeld =
            pollIndex_ >= 0 && size_t(pollIndex_) < Queries.size() && Queries[size_t(pollIndex_)] == query;
        if (!stillHeld) continue;
        query->Pending = false;
        query->OnPixelCount(int32_t(std::min<uint32_t>(pixels, 0x7FFFFFFF)));
    }
    pollIndex_ = -1;
    pollEnd_ = -1;
}

void D3D9Video::ReleaseQueryObjects()
{
    for (krOcclusionQuery* query : Queries)
    {
        delete query->DeviceQuery;
        query->DeviceQuery = nullptr;
        query->Pending = false;
    }
    SpareQueries.clear();
}

void D3D9Video::RecreateQueryObjects()
{
    for (krOcclusionQuery* query : Queries)
        query->DeviceQuery = MakeDeviceQuery(Device.Get(), SpareQueries);
}

void D3D9Video::ForgetQueries()
{
    ReleaseQueryObjects();
    // Owners that outlive the device must not call back into it.
    for (krOcclusionQuery* query : Queries)
        query->Video = nullptr;
    Queries.clear();
}
