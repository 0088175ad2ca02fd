/*
 * Registers makers so that the effect file reader builds a texture container or a shader container
 * from the element of the same name.
 */
#include "game/fx/mesh/krFileContainerParts.h"

#include "game/fx/core/krEffectPartMakers.h"
#include "game/fx/mesh/krShaderContainer.h"
#include "game/fx/mesh/krTextureContainer.h"

void RegisterTextureAndShaderContainers()
{
    RegisterEffectPartMaker("TextureContainer", &MakeEffectPart<krTextureContainer>);
    RegisterEffectPartMaker("ShaderContainer", &MakeEffectPart<krShaderContainer>);
}
