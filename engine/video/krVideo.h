#pragma once
// The abstract video device that every renderer draws through.
#include "engine/core/math/krColor.h"

#include <cstdint>
#include <vector>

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

    // Copies the image on screen into pixels, top row first, one A8R8G8B8 word per
    // pixel (blue, green, red, alpha in memory order). False, with nothing
    // copied, when the image cannot be had.
    virtual bool CaptureFrontBuffer(std::vector<uint32_t>& pixels, int32_t* width, int32_t* height) = 0;
    // Prints the resource counts; non-zero also dumps the textures below "TexDump".
    virtual void PrintResourceStats(int32_t dumpTextures) = 0;

    const krVideoCounters& GetCounters() const { return counters_; }

    // Read when the device sets its fill mode.
    bool IsWireframe() const { return (wireframe_ & 1) != 0; }
    void SetWireframe(bool on) { wireframe_ = uint8_t(on ? wireframe_ | 1 : wireframe_ & ~1); }
    // Height in pixels of the display that menus are drawn to.
    int32_t GetDisplayHeight() const { return displayHeight_; }

protected:
    krVideoCounters counters_;
    uint8_t wireframe_ = 0;
    int32_t displayHeight_ = 0;
};
