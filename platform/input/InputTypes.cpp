/*
 * Copies only the gain and the conditions, with their count, that changes names; duration,
 * direction and any other bits of changes are left alone.
 */
#include "platform/input/InputTypes.h"

namespace input
{

void MergeEffectParameters(EffectParameters& stored, const EffectParameters& given, uint32_t changes)
{
    if (changes & EffectChange::TypeSpecific)
    {
        stored.conditionCount = given.conditionCount;
        stored.conditions = given.conditions;
    }
    if (changes & EffectChange::Gain) stored.gain = given.gain;
}

} // namespace input
