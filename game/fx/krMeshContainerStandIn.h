#pragma once
// Stand-in for the effects' mesh containers until the effect system is built:
// a named set of loaded meshes that effects throw copies of, found by the name
// hash in the program-wide table. Whoever makes a container enters it there.
// Delete with krMeshContainerStandIn.cpp when krMeshContainer lands.
#include "engine/mesh/krMesh.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class krMeshContainer
{
public:
    // Keyed by HashStringA of the container's name; not owned.
    static std::map<uint32_t, krMeshContainer*>& Containers();
    // Null when no container has the name.
    static krMeshContainer* Find(const char* name);

    void Add(std::unique_ptr<krMesh> mesh) { meshes_.push_back(std::move(mesh)); }
    // A new copy of one of the meshes, picked with RandomInt() % count; null
    // when the container is empty.
    std::unique_ptr<krMesh> CreateRandomMesh() const;

private:
    std::vector<std::unique_ptr<krMesh>> meshes_;
};
