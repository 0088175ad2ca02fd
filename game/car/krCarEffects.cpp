/*
 * Makes an effect from its file and has the model attach it; an effect the model refuses is
 * deleted here and null returned.
 */
#include "game/car/krCarEffects.h"

#include "engine/mesh/krAdvancedMesh.h"
#include "game/fx/krEffectSystemStandIn.h"

krEffectSystem* AttachCarEffect(krAdvancedMesh* model, const krString& file)
{
    if (!model) return nullptr;
    auto* effect = new krEffectSystem(file, true);
    if (model->AttachEntity(effect, nullptr) != 0) return effect;
    delete effect;
    return nullptr;
}
