/*
 * Registers makers for both force-field parts under their element names, so an effect file element
 * of either name builds that part.
 */
#include "game/fx/fields/krFieldEffectParts.h"

#include "game/fx/core/krEffectPartMakers.h"
#include "game/fx/fields/krForceField.h"
#include "game/fx/fields/krForceField_Box.h"

void RegisterFieldEffectParts()
{
    RegisterEffectPartMaker("ForceField", &MakeEffectPart<krForceField>);
    RegisterEffectPartMaker("ForceField_Box", &MakeEffectPart<krForceField_Box>);
}
