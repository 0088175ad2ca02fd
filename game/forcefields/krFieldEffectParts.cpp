/*
 * Registers makers so that the effect files' ForceField and ForceField_Box rows build a
 * krForceField or a krForceField_Box.
 */
#include "game/forcefields/krFieldEffectParts.h"

#include "game/fx/core/krEffectPartMakers.h"
#include "game/forcefields/krForceField.h"
#include "game/forcefields/krForceField_Box.h"

void RegisterFieldEffectParts()
{
    RegisterEffectPartMaker("ForceField", &MakeEffectPart<krForceField>);
    RegisterEffectPartMaker("ForceField_Box", &MakeEffectPart<krForceField_Box>);
}
