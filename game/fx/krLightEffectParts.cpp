#include "game/fx/krLightEffectParts.h"

#include "game/fx/core/krEffectPartMakers.h"
#include "game/fx/krEffectLightStandIn.h"
#include "game/fx/krEffectMotionBlurStandIn.h"
#include "game/fx/krLightContainerStandIn.h"

void RegisterLightEffectParts()
{
    RegisterEffectPartMaker("LightContainer", &MakeEffectPart<krLightContainer>);
    RegisterEffectPartMaker("Light", &MakeEffectPart<krEffectLight>);
    RegisterEffectPartMaker("MotionBlur", &MakeEffectPart<krEffectMotionBlur>);
}
