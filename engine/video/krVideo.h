#pragma once
// The abstract video device that every renderer draws through.
#include "engine/core/krColor.h"

#include <cstdint>

// What Clear clears.
enum krClearFlags : int32_t
{
    krClearColor = 1,
    krClearDepth = 2,
    krClearStencil = 4,
};

// Per-frame statistics the device keeps; the engine's overlays only read them.
struct krVideoCounters
{
    int32_t polygons = 0;
    int32_t vertices = 0;
    int32_t renderCalls = 0;
    int32_t shaderVars = 0;
    int32_t shaderVarsIgnored[2] = {};
    int32_t textureSwitches = 0;
};

class krVideo
{
public:
    virtual ~krVideo() = default;

    // Shows the finished back buffer.
    virtual void Present() = 0;
    // Bracket the drawing of one frame; they nest, and only the outermost pair
    // reaches the device.
    virtual void BeginScene() = 0;
    virtual void EndScene() = 0;
    // flags: krClearFlags.
    virtual void Clear(int32_t flags, const krColor* color, float depth, int32_t stencil) = 0;

    const krVideoCounters& GetCounters() const { return counters_; }

protected:
    krVideoCounters counters_;
};
