#include "game/fx/krLightEffectParts.h"

#include "game/fx/core/krEffectPartMakers.h"
#include "game/fx/lighting/krEffectLight.h"
#include "game/fx/lighting/krLightContainer.h"
#include "game/fx/post/krEffectMotionBlur.h"

// Maps the effect-file element names LightContainer, Light and MotionBlur to makers that build the
// matching part class through the generic MakeEffectPart.
void RegisterLightEffectParts()
{
    RegisterEffectPartMaker("LightContainer", &MakeEffectPart<krLightContainer>);
    RegisterEffectPartMaker("Light", &MakeEffectPart<krEffectLight>);
    RegisterEffectPartMaker("MotionBlur", &MakeEffectPart<krEffectMotionBlur>);
}
