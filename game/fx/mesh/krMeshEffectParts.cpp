/*
 * Registers makers so that the effect file reader builds the mesh container, the entity emitter
 * and the exploding mesh from their element names.
 */
#include "game/fx/mesh/krMeshEffectParts.h"

#include "game/fx/core/krEffectPartMakers.h"
#include "game/fx/mesh/krEntityEmitter.h"
#include "game/fx/mesh/krExplodingMesh.h"
#include "game/fx/mesh/krMeshContainer.h"

void RegisterMeshEffectParts()
{
    RegisterEffectPartMaker("MeshContainer", &MakeEffectPart<krMeshContainer>);
    // Registered under "Emitter", which the header comments describe as the row for any name
    // ending in "Emitter".
    RegisterEffectPartMaker("Emitter", &MakeEffectPart<krEntityEmitter>);
    RegisterEffectPartMaker("ExplodingMesh", &MakeEffectPart<krExplodingMesh>);
}
