#pragma once
// The mesh-effect tests' rig: the mesh rows filled while it lives, one local
// player beside the origin, three debris box meshes written by the project's
// mesh writer ("Models\Debris1.KRM" ... with half extents 0.1, 0.2, 0.3), a
// global effect that declares them as the container "Debris", and a kind that
// keeps what it is asked to spawn.
#include "engine/core/base/krString.h"
#include "game/fx/mesh/krEmitterKindFactory.h"
#include "game/fx/mesh/krEmitterMesh.h"
#include "game/fx/mesh/krEntityEmitter.h"
#include "game/fx/mesh/krMeshContainer.h"
#include "game/fx/mesh/krMeshEffectParts.h"
#include "tests/game/fx/core/krEffectTestRig.h"
#include "tools/mesh/MeshWriter.h"

#include <memory>
#include <string>
#include <vector>

// One spawn as the kind was asked for it.
struct krAskedSpawn
{
    krVertex position;
    krQuaternion orientation;
    krVertex velocity;
    int32_t ownerId;
};

class krSpawnEar : public krEntityEmitterKind
{
public:
    explicit krSpawnEar(std::vector<krAskedSpawn>* log) : log_(log) {}
    std::unique_ptr<krEntityEmitterKind> Clone() const override
    {
        return std::make_unique<krSpawnEar>(*this);
    }
    void Spawn(krScene*, const krVertex& position, const krQuaternion& orientation, const krVertex& velocity,
               const krVertex&) override
    {
        log_->push_back({position, orientation, velocity, OwnerId});
    }

private:
    std::vector<krAskedSpawn>* log_;
};

// "SpawnEarEmitter" while it lives.
class krSpawnEarKind : public krEmitterKindFactory
{
public:
    krSpawnEarKind() { krEntityEmitter::EmitterKinds()[HashStringA("SpawnEarEmitter")] = this; }
    ~krSpawnEarKind() override { krEntityEmitter::EmitterKinds().erase(HashStringA("SpawnEarEmitter")); }
    std::unique_ptr<krEntityEmitterKind> Create(krRunningGame&) override
    {
        return std::make_unique<krSpawnEar>(&spawns);
    }

    std::vector<krAskedSpawn> spawns;
};

struct MeshEffectRig : EffectRig
{
    MeshEffectRig()
    {
        RegisterMeshEffectParts();
        game.AddCamera({});
        const float sizes[3] = {0.1f, 0.2f, 0.3f};
        for (int i = 0; i < 3; ++i)
        {
            const std::vector<uint8_t> bytes =
                meshfile::WriteMesh(meshfile::BoxMesh({sizes[i], sizes[i], sizes[i], 0.0f}, "Debris.KRS"));
            Put("Models\\Debris" + std::to_string(i + 1) + ".KRM", std::string(bytes.begin(), bytes.end()));
        }
    }
    ~MeshEffectRig()
    {
        RegisterEffectPartMaker("MeshContainer", nullptr);
        RegisterEffectPartMaker("Emitter", nullptr);
        RegisterEffectPartMaker("ExplodingMesh", nullptr);
    }

    // The meshes the demo's global effect names beside the debris: the crate
    // that bursts and the splinters that only fly.
    void PutDemoMeshes()
    {
        const std::vector<uint8_t> crate = meshfile::WriteMesh(meshfile::CrateBurstMesh("Debris.KRS"));
        Put("Models\\CrateBurst.KRM", std::string(crate.begin(), crate.end()));
        for (int i = 1; i <= 2; ++i)
        {
            const float half = 0.5f + float(i);
            const std::vector<uint8_t> bytes =
                meshfile::WriteMesh(meshfile::BoxMesh({half, half, half, 0.0f}, "Debris.KRS"));
            Put("Models\\Splinter" + std::to_string(i) + ".KRM", std::string(bytes.begin(), bytes.end()));
        }
    }

    // The global effect declaring the container, in the scene; its container.
    krMeshContainer* Debris(const std::string& attributes = R"(Name="Debris" FileName="Models\Debris*.KRM")")
    {
        Put("FX\\Global.xml", "<FX><MeshContainer " + attributes + "/></FX>");
        krEffectSystem* global = Spawn("FX\\Global.xml", {}, false);
        return global->permanentParts.empty() ? nullptr
                                              : static_cast<krMeshContainer*>(global->PermanentPartOf(0));
    }
};
