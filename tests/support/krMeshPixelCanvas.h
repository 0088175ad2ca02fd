#pragma once
// Pixel checks of meshes seen from a camera: the engine's device on the OpenGL
// backend (llvmpipe without a GPU) with the mounted shader folders, where
// "krSolid.KRS" is the device's line shader writing depth, so meshes drawn
// with it show each vertex's colour, nearest first. Mesh files of boxes
// shaded by corner are written with the project's mesh writer and mounted
// beside the shaders. Header-only; make it before the meshes.
#include "engine/runtime/krEngine.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "game/camera/krCamera.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/gfxgl/GlInstall.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/mesh/MeshWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace meshpixels
{

// Each sub-mesh a box in its colour (the list repeats when shorter), its corners
// darker towards -x, -y and -z, so faces and turns show.
inline std::vector<uint8_t> ShadedPiecesMesh(const std::vector<meshfile::Piece>& pieces,
                                             const std::vector<uint32_t>& colours)
{
    meshfile::MeshLayout layout = meshfile::PiecesMesh(pieces, "krSolid.KRS");
    for (size_t i = 0; i < layout.bufferSets.size(); ++i)
    {
        meshfile::BufferSet& set = layout.bufferSets[i];
        const std::vector<uint8_t> positions = set.streams[0].data;
        set.elements.push_back({0, 12, 4, 0, 10, 0}); // a colour word
        set.streams[0].stride = 16;
        set.streams[0].data.assign(size_t(set.vertexCount) * 16, 0);
        for (int32_t v = 0; v < set.vertexCount; ++v)
        {
            // Corner bits: x 1, y 2, z 4 (see the box writer).
            const int32_t bits = (v & 1) + ((v >> 1) & 1) + ((v >> 2) & 1);
            const uint32_t scale = 140u + 38u * uint32_t(bits);
            const uint32_t c = colours[i % colours.size()];
            uint32_t word = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                word |= (((c >> shift) & 0xFFu) * scale / 254u) << shift;
            std::memcpy(set.streams[0].data.data() + size_t(v) * 16, positions.data() + size_t(v) * 12, 12);
            std::memcpy(set.streams[0].data.data() + size_t(v) * 16 + 12, &word, 4);
        }
    }
    return meshfile::WriteMesh(layout);
}

class Canvas
{
public:
    Canvas(int32_t width, int32_t height)
    {
        std::string solid = ReadRepositoryShaderFile("Utils/krLine.KRS");
        const size_t off = solid.find("ZWrite='0'");
        EXPECT_NE(off, std::string::npos);
        if (off != std::string::npos) solid.replace(off, 10, "ZWrite='1'");
        mount.files.Put(u"Shaders\\Utils\\krSolid.KRS", solid);
        gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3);
        gfxgl::ChooseBackend(*factory, "gl");
        auto device = std::make_unique<D3D9Video>(factory);
        video = device.get();
        CreateTestRenderer(*device, window, width, height);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        krEngine::Global().Start();
        view = world.AddParam(krString(u"View"), krShaderParamMatrix, false, true);
        proj = world.AddParam(krString(u"Proj"), krShaderParamMatrix, false, true);
        const float all[4] = {0, 0, float(width), float(height)};
        video->SetViewport(&world, all, 0.0f, 1.0f);
        const krColor sky{0.35f, 0.55f, 0.8f, 1.0f};
        video->Clear(3, &sky, 1.0f, 0);
        video->BeginScene();
        video->GetDevice()->GetRecorder().Clear();
    }
    ~Canvas()
    {
        if (!finished_) video->EndScene();
        krEngine::Global().ReleaseDevices();
    }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    void PutMesh(const std::u16string& name, const std::vector<uint8_t>& bytes)
    {
        meshes.Put(name, std::string(bytes.begin(), bytes.end()));
    }
    // The camera's view and projection in the block meshes take them from.
    void LookThrough(const krCamera& camera)
    {
        world.SetMatrix34(view, &camera.view.m[0][0]);
        world.SetMatrix44(proj, &camera.projection.m[0][0]);
    }
    size_t Draws() const { return video->GetDevice()->GetRecorder().Draws().size(); }
    const gfx::Surface& Finish()
    {
        finished_ = true;
        return FinishedBackBuffer(*video);
    }

    ShaderTestMount mount;
    MemoryFileSystem meshes;
    TestVideoWindow window;
    // What the meshes' parent is: the world's block of a running game.
    krShaderParams world;
    D3D9Video* video = nullptr;

private:
    uint32_t view = 0;
    uint32_t proj = 0;
    bool finished_ = false;
};

// A running game of that kind whose world block, the meshes' parent, is the canvas's.
template <class Game> class CanvasGame : public Game
{
public:
    template <class... Args>
    explicit CanvasGame(Canvas& canvas, Args&&... args)
        : Game(std::forward<Args>(args)...), world_(&canvas.world)
    {
    }
    krShaderParams* GetWorldParams() const override { return world_; }

private:
    krShaderParams* world_;
};

// A perspective camera at eye, turned by orientation, for a canvas of that
// shape, its matrices and planes made.
inline void AimCamera(krCamera& camera, const krVertex& eye, const krQuaternion& orientation, float aspect)
{
    camera.position = eye;
    camera.orientation = orientation;
    camera.SetFov(1.0471976f);
    camera.SetAspect(aspect);
    camera.SetNearClip(1.0f);
    camera.SetFarClip(3000.0f);
    camera.krCamera::Update();
}

} // namespace meshpixels
