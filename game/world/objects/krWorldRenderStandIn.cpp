#include "game/world/objects/krWorldRenderStandIn.h"

#include "engine/video/krVideoBuffers.h"
#include "engine/video/shaders/krShader.h"

#include "engine/core/scene/krPhaseMessages.h"
#include "game/world/vis/krVisGrid.h"

void krWorldRender::ClearVisGrid()
{
    calls.emplace_back("ClearVisGrid");
    if (!CurrentVisGrid) return;
    for (krVisGridColumn& column : CurrentVisGrid->columns)
        for (krVisGridRow& row : column.rows)
            for (krVisGridCell& cell : row)
                cell.list.clear();
}

void krWorldRender::DrawPass(const krRenderContext& render, krVisibleSet*)
{
    calls.push_back("DrawPass " + std::to_string(render.pass));
}

krWorldMesh& krWorldMesh::operator=(krWorldMesh&& other) noexcept
{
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
