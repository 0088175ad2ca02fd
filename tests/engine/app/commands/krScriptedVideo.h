#pragma once
// A video device whose front buffer the test chooses and which keeps the modes
// it was asked to print its resource counts in, for the commands that use them.
#include "engine/video/d3d9/D3D9Video.h"
#include "platform/gfxcpu/CpuFactory.h"

#include <vector>

class ScriptedVideo : public D3D9Video
{
public:
    ScriptedVideo() : D3D9Video(gfx::raster::CreateFactory()) {}

    // Hands out frontBuffer unless captureFails is set.
    int32_t CaptureFrontBuffer(std::vector<uint32_t>& pixels, int32_t* width, int32_t* height) override
    {
        if (captureFails) return 0;
        pixels = frontBuffer;
        *width = frontWidth;
        *height = frontHeight;
        return 1;
    }
    void PrintResourceStats(int32_t mode) override { resourceStatModes.push_back(mode); }

    std::vector<uint32_t> frontBuffer;
    int32_t frontWidth = 0;
    int32_t frontHeight = 0;
    bool captureFails = false;
    std::vector<int32_t> resourceStatModes;
};
