/*
 * Loads the traffic's car model from the catalogue. LoadTrafficModels takes the first car with a
 * positive traffic multiplier, mounts that car's archive and loads one mesh per chassis entry
 * while the archive is mounted. FindTrafficWheels collects the wheel sub-meshes of each mesh, and
 * MeasureTrafficModel uses the first mesh's bounds to decide whether the model is kept.
 */
#include "game/traffic/krTrafficModels.h"

#include "engine/core/console/krConsoleHub.h"
#include "engine/mesh/krMesh.h"
#include "game/cardata/krCarArchive.h"
#include "game/cardata/krCarCatalogue.h"

#include <cmath>

namespace
{
constexpr int32_t kTrafficWheelNames = 4;

// A half extent that is zero, negative, infinite or NaN is refused.
bool IsBoxHalfExtent(float value)
{
    return std::isfinite(value) && value > 0.0f;
}
} // namespace

krTrafficModel::krTrafficModel() = default;
krTrafficModel::~krTrafficModel() = default;
krTrafficModel::krTrafficModel(krTrafficModel&&) noexcept = default;
krTrafficModel& krTrafficModel::operator=(krTrafficModel&&) noexcept = default;

void FindTrafficWheels(krTrafficModel& model, krTrafficModelPart& part)
{
    // The list is cleared first, so a second call does not add the wheels twice.
    part.wheels.clear();
    for (krSubMesh& subMesh : part.mesh->GetSubMeshes())
        for (int32_t wheel = 1; wheel <= kTrafficWheelNames; ++wheel)
            if (subMesh.name.StartsWith(krString::Format(u"WHEEL_%d", wheel)))
            {
                // Each wheel found overwrites the circumference; for example, a half extent z of 5
                // gives about 31.4.
                part.wheels.push_back(&subMesh);
                // The third half extent is a sub-mesh's radius.
                model.wheelCircumference = kTrafficTwoPi * subMesh.boxHalfExtents.z;
            }
}

bool MeasureTrafficModel(krTrafficModel& model)
{
    if (model.parts.empty() || !model.parts.front().mesh) return false;
    const krBox bounds = model.parts.front().mesh->GetBounds();
    model.centre = bounds.center;
    model.halfSize = bounds.halfExtents;
    return IsBoxHalfExtent(model.halfSize.x) && IsBoxHalfExtent(model.halfSize.y) &&
           IsBoxHalfExtent(model.halfSize.z);
}

std::vector<krTrafficModel> LoadTrafficModels()
{
    ListCarModels();
    const krCarCatalogue& catalogue = CarCatalogue();
    std::vector<krTrafficModel> models;
    for (int32_t i = 0; i < catalogue.GetCount(); ++i)
    {
        const krCarDescription& car = catalogue.GetEntry(i);
        // Cars with a multiplier of 0 or less never become traffic.
        if (car.TrafficMultiplier <= 0) continue;
        krTrafficModel model;
        // The car's meshes lie in its archive, as the car finds them; loaded
        // without it they would be shared empty.
        const std::unique_ptr<krFastTableFS> archive = MountCarArchive(car.Name);
        for (const krCarChassisModel& entry : car.ChassisModels)
        {
            krTrafficModelPart& part = model.parts.emplace_back();
            part.mesh = std::make_unique<krMesh>(entry.FileName, krString(), 1);
            part.mesh->SetFloat(part.mesh->AddParam(krString(u"ColorFade"), 0, true, false), 1.0f);
            FindTrafficWheels(model, part);
        }
        if (MeasureTrafficModel(model))
            models.push_back(std::move(model));
        else
            krConsoleHub::Printf("Traffic: %ls has no mesh that can be boxed, no traffic", car.Name);
        // The loop ends at the first traffic car, whether its model is kept or refused, so at most
        // one model is returned.
        break;
    }
    return models;
}
