#pragma once
// What the emitter tests, the benchmark and the fuzz harness throw: the mesh
// container "Rocks" of one box mesh with half extents (0.2, 0.5, 0.3), whose
// file is in memory, read from its element and entered in the named
// containers of the game it is made for while it lives; a scene that hands out ids from 1; and the entity
// emitter fed as the effect's reader feeds it.
#include "engine/core/base/krString.h"
#include "engine/core/scene/krScene.h"
#include "engine/mesh/krMesh.h"
#include "game/fx/mesh/krEntityEmitter.h"
#include "game/fx/mesh/krMeshContainer.h"
#include "tests/support/krTestFileSystem.h"
#include "tools/mesh/MeshWriter.h"

#include <memory>
#include <string>
#include <vector>

class RockContainer
{
public:
    explicit RockContainer(krRunningGame& game) : rocks(game)
    {
        const std::vector<uint8_t> rock =
            meshfile::WriteMesh(meshfile::BoxMesh({0.2f, 0.5f, 0.3f}, "Rock.KRS"));
        files.Put(u"Rock.KRM", std::string(rock.begin(), rock.end()));
        krXmlParseContext context(rocks);
        const char* attributes[] = {"Name", "Rocks", "FileName", "Rock.KRM", nullptr};
        rocks.OnStartElement(context, "MeshContainer", attributes);
        rocks.OnSceneAdd();
    }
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

// One element of the emitter's definition.
inline void FeedEmitter(krEntityEmitter& emitter, const char* name, const char** attributes)
{
    krXmlParseContext context(emitter);
    emitter.OnStartElement(context, name, attributes);
}

// The effect variable as its effect hands it on.
inline void SendEffectVar(krMessageReceiver& receiver, int32_t variableId, const char16_t* value)
{
    krUpdateEffectVarData variable{variableId, value};
    krSendMessage<krUpdateEffectVar>(receiver, variable);
}
