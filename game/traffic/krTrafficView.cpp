/*
 * Decides which camera slots can see each car and draws the traffic's cars and wrecks in a render
 * pass. MarkVisible fills each car's visibleMask with one bit per slot camera, from a distance
 * check and that camera's six planes. Draw then walks every route's car list and draws only cars
 * whose bit for the pass's slot is set, posing the shared wheels for each car first. Wrecks draw
 * with no visibility test. MarkVisible has to run before Draw for the masks to match the current
 * cameras.
 */
#include "engine/core/math/krQuaternion.h"
#include "engine/core/scene/krPhaseMessages.h"
#include "engine/mesh/krMesh.h"
#include "game/camera/krCamera.h"
#include "game/traffic/krTraffic.h"

#include <cmath>

namespace
{
// A car's centre this far outside a plane still counts as in view.
constexpr float kTrafficViewMargin = -40.0f;
// Bounds the slot count so each slot's bit fits in the 32-bit visibleMask; cameras past the 32nd
// are ignored.
constexpr int32_t kTrafficMostSlots = 32;
} // namespace

krQuaternion TrafficWheelRotation(float angle)
{
    // A rotation of angle radians about the x axis as (x, y, z, w); an angle of pi gives {1, 0, 0,
    // about 0}.
    return {std::sin(angle / 2.0f), 0.0f, 0.0f, std::cos(angle / 2.0f)};
}

void krTraffic::MarkVisible(const std::vector<const krCamera*>& slotCameras, krShaderParams* worldParams)
{
    // Given world constants, every model part's mesh is parented to them; with null the parents
    // stay as they were.
    if (worldParams)
        for (krTrafficModel& model : models)
            for (krTrafficModelPart& part : model.parts)
                part.mesh->SetParent(worldParams);
    const size_t slots = std::min(slotCameras.size(), size_t(kTrafficMostSlots));
    for (krTrafficCar& car : cars)
    {
        car.visibleMask = 0;
        for (size_t j = 0; j < slots; ++j)
        {
            const krCamera* camera = slotCameras[j];
            // A null slot, or a car at or beyond kDrawDistance, leaves that slot's bit clear;
            // comparing squares avoids a square root.
            if (!camera || DistanceSquared(car.position, camera->position) >= kDrawDistance * kDrawDistance)
                continue;
            bool inside = true;
            // The loop stops at the first plane the car fails. A signed distance of -30 passes
            // against the -40 margin, and -50 fails.
            for (int plane = 0; plane < 6 && inside; ++plane)
                inside = Dot(camera->planes[plane].normal, car.position) - camera->planes[plane].distance >
                         kTrafficViewMargin;
            if (inside) car.visibleMask |= int32_t(1u << j);
        }
    }
}

void krTraffic::Draw(const krRenderContext& pass, int32_t slot)
{
    // Rebuilt in every pass from each model's first part, for this pass's style.
    styleMask = 0;
    for (krTrafficModel& model : models)
        styleMask |= model.parts.front().mesh->GetStyleMask(pass.style);
    // Bit slot of the mask is the slot's own; a pass of no slot draws no car.
    if ((pass.passBit & styleMask) != 0 && slot >= 0 && slot < kTrafficMostSlots)
        for (krTrafficRoute& route : network.routes)
            for (const krTrafficCar* car = route.carsHead; car; car = car->next)
            {
                if ((uint32_t(car->visibleMask) & (1u << slot)) == 0) continue;
                krTrafficModelPart& part = models[size_t(car->model)].parts.front();
                // The wheel sub-meshes belong to the model, not the car, so their rotation is set
                // again just before each car is drawn.
                const krQuaternion wheels = TrafficWheelRotation(car->wheelAngle);
                for (krSubMesh* wheel : part.wheels)
                    wheel->rotation = wheels;
                part.mesh->DrawOne(car->transform, pass.pass, pass.style);
            }
    // Every active wreck is drawn at its physics geometry's transform, whatever the slot or style
    // mask.
    for (const krTrafficWreck* wreck = activeHead; wreck; wreck = wreck->next)
        models[size_t(wreck->model)].parts.front().mesh->DrawOne(wreck->geometry->GetTransform(), pass.pass,
                                                                 pass.style);
}
