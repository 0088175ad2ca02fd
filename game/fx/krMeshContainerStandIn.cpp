/*
 * Keeps the program-wide name-hash table of mesh containers, and hands out clones of a randomly
 * picked mesh.
 */
#include "game/fx/krMeshContainerStandIn.h"

#include "engine/core/base/krString.h"
#include "engine/core/math/krRandom.h"

std::map<uint32_t, krMeshContainer*>& krMeshContainer::Containers()
{
    static std::map<uint32_t, krMeshContainer*> containers;
    return containers;
}

krMeshContainer* krMeshContainer::Find(const char* name)
{
    const auto found = Containers().find(HashStringA(name));
    return found != Containers().end() ? found->second : nullptr;
}

std::unique_ptr<krMesh> krMeshContainer::CreateRandomMesh() const
{
    if (meshes_.empty()) return nullptr;
    // The cast to size_t comes before the modulo, so whatever the cast yields, the index stays
    // below the count. For example, with 3 meshes a value of 7 picks index 1.
    return std::unique_ptr<krMesh>(meshes_[size_t(RandomInt()) % meshes_.size()]->Clone());
}
