#include "game/car/looks/krCarEffects.h"

#include "engine/mesh/krAdvancedMesh.h"
#include "engine/mesh/krMeshEntityMessages.h"
#include "game/car/krNewCar.h"
#include "game/fx/core/krEffectSystem.h"

krEffectSystem* AttachCarEffect(krAdvancedMesh* model, const krString& file)
{
    if (!model) return nullptr;
    auto* effect = new krEffectSystem(file, true);
    if (model->AttachEntity(effect, nullptr) != 0) return effect;
    delete effect;
    return nullptr;
}

void StartCarEffects(krNewCar& car, const krString& attached, const krString& placed)
{
    const krString owner = krString::Format(u"%d", car.GetEntityId());
    krUpdateEffectVarData ownerVar{int32_t(HashStringW(u"OwnerID")), owner.CStr()};
    if (!attached.IsEmpty())
        if (krEffectSystem* effect = AttachCarEffect(car.model, attached))
            krSendMessage<krUpdateEffectVar>(*effect, ownerVar);
    if (placed.IsEmpty()) return;
    auto* effect = new krEffectSystem(placed, true);
    krScene* scene = car.GetOwnerScene();
    if (!scene || scene->AddEntity(effect) == 0)
    {
        delete effect;
        return;
    }
    krUpdateOrientationData placement;
    placement.transform = car.chassisBody.GetTransform();
    krSendMessage<krUpdateOrientation>(*effect, placement);
    krSendMessage<krUpdateEffectVar>(*effect, ownerVar);
}
