#pragma once
// What the decal-pool and car-shadow tests share: the mesh tests' recording
// device (shaders with the pass masks a test sets) that also records range
// draws and the buffers made, installed as the engine's device; a running
// game with a world parameter block; and one world triangle from corners.
#include "engine/physics/world/krTriMeshGeometry.h"
#include "engine/runtime/krEngine.h"
#include "tests/engine/mesh/MeshTestVideo.h"
#include "tests/support/krTestRunningGame.h"

#include <memory>

class DecalTestVideo : public MeshTestVideo
{
public:
    krVertexBuffer* CreateVertexBuffer(int32_t stride, int32_t count, bool dynamic, bool hardware) override
    {
        calls.emplace_back("buffer", stride, count, nullptr);
        calls.back().deform = dynamic ? 1.0f : 0.0f;
        (void)hardware;
        return MeshTestVideo::CreateVertexBuffer(stride, count, dynamic, hardware);
    }
    void DrawRange(krRange vertices, int32_t code) override
    {
        calls.emplace_back("range", vertices.first, vertices.count, nullptr);
        calls.back().b = code == 4 ? vertices.count : -1;
    }
    std::vector<std::string> Kinds() const
    {
        std::vector<std::string> kinds;
        for (const Call& call : calls)
            kinds.push_back(call.kind);
        return kinds;
    }
};

class DecalTestGame : public TestRunningGame
{
public:
    krShaderParams* GetWorldParams() const override { return &world; }
    mutable krShaderParams world;
};

struct DecalRigDevice
{
    DecalRigDevice()
    {
        auto device = std::make_unique<DecalTestVideo>();
        video = device.get();
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
    }
    ~DecalRigDevice() { krEngine::Global().ReleaseDevices(); }

    DecalTestVideo* video = nullptr;
};

// One triangle a, b, c as a mesh geometry.
inline std::unique_ptr<krTriMeshGeometry> DecalTriangleMesh(const krVertex& a, const krVertex& b,
                                                            const krVertex& c)
{
    auto* data = new krTriMeshData();
    data->GetVertices() = {a, b, c};
    data->GetIndices() = {{{0, 1, 2}}};
    data->Build();
    auto mesh = std::make_unique<krTriMeshGeometry>(data);
    --data->referenceCount;
    return mesh;
}

// A render message of one pass with its bit.
inline void DecalRender(krMessageReceiver& receiver, int32_t pass, krCamera* camera = nullptr)
{
    krRenderContext render;
    render.camera = camera;
    render.pass = pass;
    render.passBit = 1u << uint32_t(pass);
    krSendMessage<krRender>(receiver, render);
}
