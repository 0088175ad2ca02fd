/*
 * Culls the object by its world box and, if it is inside the view, queues its matrix index into
 * the current vis grid. Only the first entry of the region's first object list is used, and only
 * the first instance list of each placed object. Typed objects read the base parameters, then
 * "Type".
 */
#include "game/world/objects/krWorldObjectStandIn.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/physics/geometry/krTriMeshGeometry.h"
#include "game/camera/krCamera.h"
#include "game/world/krWorldLevelRecords.h"
#include "game/world/vis/krVisGrid.h"

krWorldObjectBase::krWorldObjectBase() = default;
krWorldObjectBase::~krWorldObjectBase() = default;

void krWorldObjectBase::OnVisTest(krVisTest* test)
{
    // With no camera, no region or no objects, the test's answers stay as they were.
    if (!test->camera || !region || region->objects.empty()) return;
    if (!test->camera->IsBoxVisible(worldBox))
    {
        test->visible = 0;
        return;
    }
    krVisGrid* grid = CurrentVisGrid;
    // With a matrixIndex of -1 or no grid, nothing is queued, but the object is still reported
    // visible.
    if (grid && matrixIndex >= 0 && !region->objects[0].empty())
        for (const std::unique_ptr<krWorldPlacedObject>& placed : region->objects[0][0])
            for (const krWorldInstance* instance : placed->instances[0])
            {
                const uint32_t column = uint32_t(instance->mesh), row = uint32_t(instance->subMesh);
                // The unsigned casts let one comparison reject both negative and too-large mesh or
                // sub-mesh indices.
                if (column >= grid->columns.GetCount() || row >= grid->columns[column].rows.GetCount()) continue;
                krVisGridRow& cells = grid->columns[column].rows[row];
                if (uint32_t(instance->position) < cells.GetCount())
                    cells[uint32_t(instance->position)].list.push_back(matrixIndex);
            }
    test->visible = 1;
    test->render = 0;
}

void krTypedWorldObject::ReadParameters(const krPropertyTable& properties)
{
    krWorldObject::ReadParameters(properties);
    type = properties.Get(u"Type").GetInt(0);
}
