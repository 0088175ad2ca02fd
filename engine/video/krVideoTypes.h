#pragma once
// The small records the video device's operations take and publish.
#include "engine/core/math/krColor.h"

#include <cstdint>

class krTexture;

// What Clear clears.
enum krClearFlags : int32_t
{
    krClearColor = 1,
    krClearDepth = 2,
    krClearStencil = 4,
};

// Primitive codes of the draws.
enum krPrimitive : int32_t
{
    krPointList = 1,
    krLineList = 2,
    krLineStrip = 3,
    krTriangleList = 4,
    krTriangleStrip = 5,
    krTriangleFan = 6,
};

// The first vertex or index of a draw and how many.
struct krRange
{
    int32_t first = 0;
    int32_t count = 0;
};

// What DrawIndexedTriangles takes of a material: its pass and style keys.
struct krMaterial
{
    int32_t unused0 = 0;
    int32_t passKey = 0;
    int32_t unused2 = 0;
    int32_t styleKey = 0;
};

struct krDrawRange
{
    int32_t firstIndex = 0;
    int32_t indexCount = 0;
    int32_t baseVertex = 0;
    int32_t vertexCount = 0;
};

// A full-screen mode the adapter offers.
struct krDisplayMode
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    friend bool operator==(const krDisplayMode&, const krDisplayMode&) = default;
};

// Counts of the frame so far, zeroed when the outermost scene begins. Renderers
// that draw by other means add their own primitives.
struct krVideoStats
{
    int32_t ConstantUploads = 0;
    int32_t Unused = 0; // never advanced
    int32_t RedundantConstantSets = 0;
    int32_t DrawCalls = 0; // one per shader pass drawn
    int32_t Primitives = 0;
    int32_t Vertices = 0;
    int32_t TextureChanges = 0;
};

// A render pass: where it draws and how it clears first.
struct krRenderPass
{
    krTexture* Target = nullptr; // null: the back buffer
    int32_t ClearFlags = 0;      // krClearFlags; 0 clears nothing
    krColor ClearColor;
    float ClearDepth = 1.0f;
    uint8_t ClearStencil = 0;
};

// One entry of the render-target or depth-stencil stack: the object (null for
// the device's own buffer) and the target index or mip level.
struct krTargetEntry
{
    krTexture* object = nullptr;
    int32_t index = 0;
    friend bool operator==(const krTargetEntry&, const krTargetEntry&) = default;
};
