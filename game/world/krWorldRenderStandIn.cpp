/*
 * DrawPass appends a line naming the pass to calls and draws nothing. krWorldMesh deletes its
 * formats and buffers on destruction. Its move assignment swaps those four pointers, so the
 * moved-from mesh deletes the old ones, and it moves the sub-mesh and unloaded-shader lists.
 */
#include "game/world/krWorldRenderStandIn.h"

#include "engine/video/krVideoBuffers.h"
#include "engine/video/shaders/krShader.h"

#include "engine/core/scene/krPhaseMessages.h"

void krWorldRender::DrawPass(const krRenderContext& render, krVisibleSet*)
{
    calls.push_back("DrawPass " + std::to_string(render.pass));
}

void krUnloadedShaderDelete::operator()(krShader* shader) const
{
    delete shader;
}

krWorldMesh& krWorldMesh::operator=(krWorldMesh&& other) noexcept
{
    std::swap(plainFormat, other.plainFormat);
    std::swap(instancedFormat, other.instancedFormat);
    std::swap(vertexBuffer, other.vertexBuffer);
    std::swap(indexBuffer, other.indexBuffer);
    subMeshes = std::move(other.subMeshes);
    unloadedShaders = std::move(other.unloadedShaders);
    return *this;
}

krWorldMesh::~krWorldMesh()
{
    delete plainFormat;
    delete instancedFormat;
    delete vertexBuffer;
    delete indexBuffer;
}
