/*
 * Runs the world render's per-frame calls as reports only: each passes its name to one
 * process-wide watcher function, which is set through SetWorldRenderWatcher and called only when
 * it is not empty. ClearVisGrid also empties every cell list of the current vis grid. The
 * destructors and the mesh move free the textures, formats, buffers and sub-mesh shaders that the
 * tables own.
 */
#include "game/world/objects/krWorldRenderStandIn.h"

#include "engine/video/krTexture.h"
#include "engine/video/krVideoBuffers.h"
#include "engine/video/shaders/krShader.h"

#include "engine/core/scene/krPhaseMessages.h"
#include "game/world/vis/krVisGrid.h"

#include <string>

namespace
{
krWorldRenderWatcher& RenderWatcher()
{
    // A function-local static is built on first use, so setting or calling the watcher works
    // whatever order static objects in other files start in.
    static krWorldRenderWatcher watcher;
    return watcher;
}

void TellRender(std::string_view call)
{
    // An empty std::function tests false, and calling it would throw std::bad_function_call.
    if (RenderWatcher()) RenderWatcher()(call);
}
} // namespace

void SetWorldRenderWatcher(krWorldRenderWatcher watcher)
{
    RenderWatcher() = std::move(watcher);
}

krWorldRender::~krWorldRender()
{
    // Meshes go first because their destructors delete the sub-mesh shaders, which must be gone
    // before the textures those shaders use.
    meshes.clear();
    for (krTexture* texture : textures)
        delete texture;
}

void krWorldRender::ClearVisGrid()
{
    TellRender("ClearVisGrid");
    if (!CurrentVisGrid) return;
    for (krVisGridColumn& column : CurrentVisGrid->columns)
        for (krVisGridRow& row : column.rows)
            for (krVisGridCell& cell : row)
                cell.list.clear();
}

void krWorldRender::EnsureVisGrid()
{
    TellRender("EnsureVisGrid");
}

void krWorldRender::SetCamera(krCamera*)
{
    TellRender("SetCamera");
}

void krWorldRender::AcquireInstances(krVisibleSet*)
{
    TellRender("Acquire");
}

void krWorldRender::DrawPass(const krRenderContext& render, krVisibleSet*)
{
    // The string is built only when a watcher listens; pass 2 is reported as "DrawPass 2".
    if (RenderWatcher()) TellRender("DrawPass " + std::to_string(render.pass));
}

void krWorldRender::ReleaseInstances(krVisibleSet*)
{
    TellRender("Release");
}

krWorldMesh& krWorldMesh::operator=(krWorldMesh&& other) noexcept
{
    // Swapping rather than copying hands this mesh's old pointers to other, whose destructor frees
    // them. When called from the move constructor, this starts all null, so other ends up empty.
    std::swap(plainFormat, other.plainFormat);
    std::swap(instancedFormat, other.instancedFormat);
    std::swap(vertexBuffer, other.vertexBuffer);
    std::swap(indexBuffer, other.indexBuffer);
    std::swap(elements, other.elements);
    std::swap(subMeshes, other.subMeshes);
    return *this;
}

krWorldMesh::~krWorldMesh()
{
    // Deleting a null pointer does nothing, so an empty or moved-from mesh is fine here.
    delete plainFormat;
    delete instancedFormat;
    delete vertexBuffer;
    delete indexBuffer;
    // Each material's two shaders are its own, as loaded for it.
    for (krWorldSubMesh& subMesh : subMeshes)
    {
        delete subMesh.plainShader;
        delete subMesh.instancedShader;
    }
}
