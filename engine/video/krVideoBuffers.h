#pragma once
// The geometry objects the video device makes: vertex and index buffers, vertex
// formats, and the handle through which an owner streams data into an
// always-dynamic buffer as a ring. The device's own kinds derive from these.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <memory>

class krVertexBuffer
{
public:
    virtual ~krVertexBuffer() = default;

    int32_t VertexCount = 0;
    int32_t Stride = 0; // bytes a vertex
    krString Name;
};

class krIndexBuffer
{
public:
    virtual ~krIndexBuffer() = default;

    int32_t IndexCount = 0;
    krString Name;
};

// A vertex layout; formats with equal layouts share one device declaration.
class krVertexFormat
{
public:
    virtual ~krVertexFormat() = default;
};

// The owner writes at Position and starts again at 0 when the buffer is full.
// Holds one of the two buffers, which goes with the handle.
struct krBufferHandle
{
    std::unique_ptr<krVertexBuffer> VertexBuffer;
    std::unique_ptr<krIndexBuffer> IndexBuffer;
    int32_t Position = 0;
    int32_t BatchStart = 0; // where the last batch began
};
