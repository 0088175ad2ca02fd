/*
 * Holds krVideo's non-virtual buffer-handle helpers and the bodies of two classes that forward to
 * the device: occlusion-query brackets and a listener that unregisters itself.
 */
#include "engine/video/krVideo.h"

#include "engine/video/krOcclusionQuery.h"
#include "engine/video/krVideoListener.h"

// Each target stack starts with one empty entry as its bottom.
krVideo::krVideo() : RenderTargetStack{{}}, DepthStencilStack{{}} {}

krVideo::~krVideo() = default;

std::unique_ptr<krBufferHandle> krVideo::CreateVertexBufferHandle(int32_t stride, int32_t count,
                                                                  bool hardware)
{
    auto handle = std::make_unique<krBufferHandle>();
    // The handle owns the new buffer, which is always requested as dynamic.
    handle->VertexBuffer.reset(CreateVertexBuffer(stride, count, true, hardware));
    return handle;
}

std::unique_ptr<krBufferHandle> krVideo::CreateIndexBufferHandle(int32_t indexCount, int32_t vertexCount,
                                                                 bool hardware)
{
    auto handle = std::make_unique<krBufferHandle>();
    handle->IndexBuffer.reset(CreateIndexBuffer(indexCount, vertexCount, true, hardware));
    return handle;
}

void krOcclusionQuery::Begin(int32_t unused)
{
    // A query with no device does nothing.
    if (Video) Video->BeginQuery(this, unused);
}

void krOcclusionQuery::End(int32_t unused)
{
    if (Video) Video->EndQuery(this, unused);
}

krVideoListener::~krVideoListener()
{
    // Unregistering here stops the device from calling a listener that no longer exists.
    if (Device) Device->RemoveListener(this);
}
