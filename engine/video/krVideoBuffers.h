#pragma once
// The geometry objects the video device makes: vertex and index buffers, vertex
// formats, and the handle through which an owner streams data into an
// always-dynamic buffer as a ring. The device's own kinds derive from these;
// the defaults here are what a buffer without device storage answers.
#include "engine/core/base/krString.h"
#include "engine/video/krVideoTypes.h"

#include <cstdint>
#include <memory>

// Lock flags of both buffer kinds.
enum krLockFlags : int32_t
{
    krLockDiscard = 1,     // the old contents may go
    krLockNoOverwrite = 2, // the caller writes only where no draw reads
    krLockRead = 4,        // 16-bit index buffers: Index reads the current value
};

class krVertexBuffer
{
public:
    virtual ~krVertexBuffer() = default;
    virtual bool IsLocked() const { return false; }
    // range: first vertex and vertex count. Null when nothing could be locked.
    virtual void* Lock(krRange /*range*/, int32_t /*flags*/) { return nullptr; }
    // Vertex i of the locked range; the caller keeps i inside it.
    virtual void* Vertex(int32_t /*i*/) { return nullptr; }
    virtual void Unlock() {}
    // Where the buffer's data starts when it is bound; a bound buffer binds
    // itself again so that the new start takes effect.
    virtual void SetFirstVertex(int32_t /*n*/) {}
    // mode 0 plain data, 1 indexed data repeated n times, 2 instance data
    // stepping every n instances; other modes change nothing.
    virtual void SetFrequency(int32_t /*mode*/, int32_t /*n*/) {}

    int32_t VertexCount = 0;
    int32_t Stride = 0; // bytes a vertex
    krString Name;
};

class krIndexBuffer
{
public:
    virtual ~krIndexBuffer() = default;
    virtual bool IsLocked() const { return false; }
    // range: first index and index count. Null when nothing could be locked.
    virtual void* Lock(krRange /*range*/, int32_t /*flags*/) { return nullptr; }
    // A 32-bit index value for position i of the locked range, whatever the
    // buffer's index size; the caller keeps i inside the range.
    virtual uint32_t* Index(int32_t /*i*/) { return nullptr; }
    virtual void Unlock() {}
    // Added to the first index of every ranged draw.
    virtual void SetIndexOffset(int32_t /*n*/) {}
    virtual bool Is16Bit() const { return true; }
    virtual void ReleaseDeviceObject() {}
    virtual void RecreateDeviceObject() {}
    // Moves the indices into new device storage of the buffer's current kind.
    virtual void Clone() {}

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
