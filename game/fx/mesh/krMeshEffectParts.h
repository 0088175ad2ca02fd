#pragma once
// Fills the effect files' MeshContainer row and their "...Emitter" row with
// the mesh container and the entity emitter, and their ExplodingMesh row.
void RegisterMeshEffectParts();
