#include "game/fx/particles/krParticleEffectParts.h"

#include "game/fx/core/krEffectPartMakers.h"
#include "game/fx/particles/krParticleContainer.h"
#include "game/fx/particles/krParticleEmitter.h"
#include "game/fx/particles/krQuadContainer.h"
#include "game/fx/particles/krQuadEmitter.h"
#include "game/fx/particles/krScreenParticleContainer.h"
#include "game/fx/particles/krScreenParticleEmitter.h"

namespace
{
template <class Part> krEffectPart MakePoolEffectPart()
{
    auto* part = new Part;
    return {part, part};
}
} // namespace

void RegisterParticleEffectParts()
{
    RegisterEffectPartMaker("ParticleContainer", &MakePoolEffectPart<krParticleContainer>);
    RegisterEffectPartMaker("ParticleEmitter", &MakePoolEffectPart<krParticleEmitter>);
    RegisterEffectPartMaker("QuadContainer", &MakePoolEffectPart<krQuadContainer>);
    RegisterEffectPartMaker("QuadEmitter", &MakePoolEffectPart<krQuadEmitter>);
    RegisterEffectPartMaker("ScreenParticleContainer", &MakePoolEffectPart<krScreenParticleContainer>);
    RegisterEffectPartMaker("ScreenParticleEmitter", &MakePoolEffectPart<krScreenParticleEmitter>);
}
