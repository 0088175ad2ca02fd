#include "game/fx/krLightEffectParts.h"

#include "game/fx/core/krEffectPartMakers.h"
#include "game/fx/krEffectLightStandIn.h"
#include "game/fx/krEffectMotionBlurStandIn.h"
#include "game/fx/krLightContainerStandIn.h"

namespace
{
template <class Part> krEffectPart MakeLightEffectPart()
{
    auto* part = new Part;
    return {part, part};
}
} // namespace

void RegisterLightEffectParts()
{
    RegisterEffectPartMaker("LightContainer", &MakeLightEffectPart<krLightContainer>);
    RegisterEffectPartMaker("Light", &MakeLightEffectPart<krEffectLight>);
    RegisterEffectPartMaker("MotionBlur", &MakeLightEffectPart<krEffectMotionBlur>);
}
