/*
 * Creates effect systems for a car from effect files: one attached to the car's model, and
 * optionally a second placed in the car's scene at the body's transform, each told the car's
 * entity id as its OwnerID variable.
 */
#include "game/car/looks/krCarEffects.h"

#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/car/krNewCar.h"
#include "game/fx/core/krEffectSystem.h"

#include <memory>

krEffectSystem* AttachCarEffect(krNewCar& car, const krString& file)
{
    if (!car.Model()) return nullptr;
    auto made = std::make_unique<krEffectSystem>(car.Game(), file, true);
    // The raw pointer is taken before ownership moves, and is returned only when AttachEntity
    // reports nonzero.
    krEffectSystem* effect = made.get();
    return car.Model()->AttachEntity(std::move(made), nullptr) != 0 ? effect : nullptr;
}

void StartCarEffects(krNewCar& car, const krString& attached, const krString& placed)
{
    const krString owner = krString::Format(u"%d", car.GetEntityId());
    krUpdateEffectVarData ownerVar{int32_t(HashStringW(u"OwnerID")), owner.CStr()};
    if (!attached.IsEmpty())
        if (krEffectSystem* effect = AttachCarEffect(car, attached))
            krSendMessage<krUpdateEffectVar>(*effect, ownerVar);
    if (placed.IsEmpty()) return;
    auto made = std::make_unique<krEffectSystem>(car.Game(), placed, true);
    krEffectSystem* effect = made.get();
    krScene* scene = car.GetOwnerScene();
    // Orientation and owner id are sent only after the scene accepts the entity; without a scene
    // nothing more happens.
    if (!scene || scene->AddEntity(std::move(made)) == 0) return;
    krUpdateOrientationData placement;
    placement.transform = car.Body().GetTransform();
    krSendMessage<krUpdateOrientation>(*effect, placement);
    krSendMessage<krUpdateEffectVar>(*effect, ownerVar);
}
