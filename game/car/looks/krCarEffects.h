#pragma once
// The effects the car's actions start on a model: made from their file at once
// and attached to the model, which places them and adds them to its scene.
#include "engine/core/base/krString.h"

class krEffectSystem;
class krNewCar;

// On the car's model, for the car's game. Null (and the effect deleted)
// without a model or when its scene refuses it.
krEffectSystem* AttachCarEffect(krNewCar& car, const krString& file);

// The effects of a weapon or an action: the attached one on the car's model,
// the placed one into the car's scene at the chassis; both told the car's id as
// their "OwnerID". An empty name starts nothing.
void StartCarEffects(krNewCar& car, const krString& attached, const krString& placed);
