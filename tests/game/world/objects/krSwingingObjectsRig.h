#pragma once
// Wrecking balls and physics platforms as their tests build them: a running
// game whose physics world (with a space and gravity) the objects take, the
// ball's model in a file system of the test's own, and a physics step.
#include "engine/physics/world/krPhysicsWorld.h"
#include "tests/game/world/objects/krWorldObjectRig.h"
#include "tests/support/krConsoleTestSink.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krTestRunningGame.h"
#include "tools/mesh/MeshWriter.h"

#include <string>
#include <vector>

class PhysicsRunningGame : public TestRunningGame
{
public:
    krPhysicsWorld* GetPhysicsWorld() const override { return world; }
    krPhysicsWorld* world = nullptr;
};

// The ball's model: a chain box of half size 1 five units below the origin
// and the "Ball", a box of half size 2 ten units below (hanging straight down
// along -y). Without ball, only the chain.
inline std::string WreckingBallModel(bool ball = true)
{
    meshfile::MeshLayout layout = meshfile::BoxMesh({1.0f, 1.0f, 1.0f}, "Shaders\\Utils\\krLine.KRS");
    layout.subMeshes[0].name = "Chain";
    layout.subMeshes[0].position = {0.0f, -5.0f, 0.0f};
    if (ball)
    {
        meshfile::Geometry big = layout.geometries[0];
        big.halfExtents = {2.0f, 2.0f, 2.0f};
        layout.geometries.push_back(big);
        meshfile::SubMesh sub;
        sub.name = "Ball";
        sub.position = {0.0f, -10.0f, 0.0f};
        sub.geometry = 1;
        layout.subMeshes.push_back(sub);
    }
    const std::vector<uint8_t> bytes = meshfile::WriteMesh(layout);
    return std::string(bytes.begin(), bytes.end());
}

struct SwingingObjectsRig
{
    explicit SwingingObjectsRig(bool withModel = true)
    {
        const krVertex bounds[2] = {{0.0f, 0.0f, 0.0f}, {256.0f, 256.0f, 256.0f}};
        physics.CreateSpace(bounds, 4);
        physics.SetGravity({0.0f, -10.0f, 0.0f, 0.0f});
        game.world = &physics;
        if (withModel) files.Put(u"Models\\ZiruzIdiza.KRM", WreckingBallModel());
    }

    // Collision pass, step and contact reports, n times.
    void Step(int32_t steps, float dt = 1.0f / 60.0f)
    {
        for (int32_t i = 0; i < steps; ++i)
        {
            physics.Collide();
            physics.Step(dt);
            physics.SendContactForces();
        }
    }

    // Declared first, so that it outlives the objects.
    krPhysicsWorld physics;
    PhysicsRunningGame game;
    MemoryFileSystem files;
    ConsoleCapture console;
    WorldObjectRig objects{1, game};
};
