#pragma once
// The owner's handle of one occlusion query: registered with the device
// (CreateQuery), bracketed around a test drawing with Begin and End, and told
// the result once it arrives. Owners override the callback they need.
#include <cstdint>

class krVideo;
struct krDeviceQuery;

class krOcclusionQuery
{
public:
    krOcclusionQuery() = default;
    krOcclusionQuery(const krOcclusionQuery&) = delete;
    krOcclusionQuery& operator=(const krOcclusionQuery&) = delete;
    virtual ~krOcclusionQuery() = default;

    virtual void OnPixelCount(int32_t /*visiblePixels*/) {}
    virtual void OnOcclusion(bool /*nothingVisible*/, int32_t /*unused*/) {}

    // Only for a registered query.
    void Begin(int32_t unused);
    void End(int32_t unused);

    krVideo* Video = nullptr;             // null while not registered
    krDeviceQuery* DeviceQuery = nullptr; // null when the device has none for it
    bool Pending = false;                 // ended, result not yet delivered
    int32_t FrameCountdown = 0;           // lowered by every poll, not below 0
};
