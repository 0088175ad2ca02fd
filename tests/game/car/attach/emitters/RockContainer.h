#pragma once
// What the emitter tests, the benchmark and the fuzz harness throw: the mesh
// container "Rocks" of one box mesh with half extents (0.2, 0.5, 0.3), whose
// file is in memory, entered in the containers' table while it lives; and a
// scene that hands out ids from 1.
#include "engine/core/base/krString.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMesh.h"
#include "game/fx/krMeshContainerStandIn.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mesh/MeshWriter.h"

#include <memory>
#include <string>
#include <vector>

class RockContainer
{
public:
    RockContainer()
    {
        const std::vector<uint8_t> rock =
            meshfile::WriteMesh(meshfile::BoxMesh({0.2f, 0.5f, 0.3f}, "Rock.KRS"));
        files.Put(u"Rock.KRM", std::string(rock.begin(), rock.end()));
        rocks.Add(std::make_unique<krMesh>(krString(u"Rock.KRM")));
        krMeshContainer::Containers()[HashStringA("Rocks")] = &rocks;
    }
    ~RockContainer() { krMeshContainer::Containers().erase(HashStringA("Rocks")); }
    RockContainer(const RockContainer&) = delete;
    RockContainer& operator=(const RockContainer&) = delete;

    MemoryFileSystem files;
    krMeshContainer rocks;
};

class ThrowScene : public krScene
{
public:
    ThrowScene() : krScene(1) {}
    uint32_t NextId() override { return TakeNextId(); }
};
