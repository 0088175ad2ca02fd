#pragma once
// The effects the car's actions start on a model: made from their file at once
// and attached to the model, which places them and adds them to its scene.
#include "engine/core/base/krString.h"

class krAdvancedMesh;
class krEffectSystem;

// Null (and the effect deleted) without a model or when its scene refuses it.
krEffectSystem* AttachCarEffect(krAdvancedMesh* model, const krString& file);
