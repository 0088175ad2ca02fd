/*
 * Binds each effect-file element name to the maker that builds its class, so reading a file can
 * create particle, quad and screen-particle containers and emitters, and spark and decal
 * containers, by name.
 */
#include "game/fx/particles/krParticleEffectParts.h"

#include "game/fx/core/krEffectPartMakers.h"
#include "game/fx/particles/krDecalContainer.h"
#include "game/fx/particles/krParticleContainer.h"
#include "game/fx/particles/krParticleEmitter.h"
#include "game/fx/particles/krQuadContainer.h"
#include "game/fx/particles/krQuadEmitter.h"
#include "game/fx/particles/krScreenParticleContainer.h"
#include "game/fx/particles/krScreenParticleEmitter.h"
#include "game/fx/particles/krSparkContainer.h"

// Eight names, each paired with MakeEffectPart of its own class; an element name registered
// nowhere has no maker to build it.
void RegisterParticleEffectParts()
{
    RegisterEffectPartMaker("ParticleContainer", &MakeEffectPart<krParticleContainer>);
    RegisterEffectPartMaker("ParticleEmitter", &MakeEffectPart<krParticleEmitter>);
    RegisterEffectPartMaker("QuadContainer", &MakeEffectPart<krQuadContainer>);
    RegisterEffectPartMaker("QuadEmitter", &MakeEffectPart<krQuadEmitter>);
    RegisterEffectPartMaker("ScreenParticleContainer", &MakeEffectPart<krScreenParticleContainer>);
    RegisterEffectPartMaker("ScreenParticleEmitter", &MakeEffectPart<krScreenParticleEmitter>);
    RegisterEffectPartMaker("SparkContainer", &MakeEffectPart<krSparkContainer>);
    RegisterEffectPartMaker("DecalContainer", &MakeEffectPart<krDecalContainer>);
}
