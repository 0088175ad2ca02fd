/*
 * Registers a maker for each of the two sound effect parts under the element name that effect
 * files use.
 */
#include "game/fx/sound/krSoundEffectParts.h"

#include "game/fx/core/krEffectPartMakers.h"
#include "game/fx/sound/krEffectSound.h"
#include "game/fx/sound/krSoundContainer.h"

void RegisterSoundEffectParts()
{
    RegisterEffectPartMaker("SoundContainer", &MakeEffectPart<krSoundContainer>);
    RegisterEffectPartMaker("Sound", &MakeEffectPart<krEffectSound>);
}
