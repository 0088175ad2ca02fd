#pragma once
// Stand-in for the video device until the video subsystem is built: it draws
// nothing and has no picture to capture. Delete with the other stand-ins of this
// folder.
#include "engine/video/krVideo.h"

class krVideoStandIn : public krVideo
{
public:
    void Present() override {}
    void BeginScene() override {}
    void EndScene() override {}
    void Clear(int32_t, const krColor*, float, int32_t) override {}
    bool CaptureFrontBuffer(std::vector<uint32_t>&, int32_t*, int32_t*) override { return false; }
    void PrintResourceStats(int32_t) override {}
};
