#pragma once
// Stand-in for the video device until the video subsystem is built: records the
// calls the engine makes, in order. Delete with the other stand-ins of this folder.
#include "engine/core/base/krRecentLog.h"
#include "engine/video/krVideo.h"

#include <string>
#include <vector>

class krVideoStandIn : public krVideo
{
public:
    struct ClearCall
    {
        int32_t flags;
        krColor color;
        float depth;
        int32_t stencil;
    };

    void Present() override { AppendRecent(calls, "Present"); }
    void BeginScene() override { AppendRecent(calls, "BeginScene"); }
    void EndScene() override { AppendRecent(calls, "EndScene"); }
    void Clear(int32_t flags, const krColor* color, float depth, int32_t stencil) override;

    // Hands out frontBuffer unless captureFails is set.
    bool CaptureFrontBuffer(std::vector<uint32_t>& pixels, int32_t* width, int32_t* height) override;
    void PrintResourceStats(int32_t dumpTextures) override { resourceStats.push_back(dumpTextures); }

    krVideoCounters& Counters() { return counters_; }
    void SetDisplayHeight(int32_t height) { displayHeight_ = height; }

    std::vector<std::string> calls;
    std::vector<ClearCall> clears;
    std::vector<uint32_t> frontBuffer;
    int32_t frontWidth = 0;
    int32_t frontHeight = 0;
    bool captureFails = false;
    std::vector<int32_t> resourceStats;
};
