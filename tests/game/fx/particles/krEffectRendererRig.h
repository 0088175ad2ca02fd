#pragma once
// The effect renderers' rig: the engine's video device opened over the
// recording graphics layer at 16:9, the repository's effect shaders and a
// fade texture of eight rows mounted, a scene begun and its record cleared;
// a pass of the effect shaders' style and a camera whose six planes all
// keep what lies at x > 0.
#include "engine/runtime/krEngine.h"
#include "engine/video/d3d9/D3D9IndexBuffer.h"
#include "engine/video/d3d9/D3D9VertexBuffer.h"
#include "engine/video/shaders/krShaderStyleIds.h"
#include "engine/video/textures/krTextureLoader.h"
#include "game/camera/krCamera.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krTestFileSystem.h"
#include "tests/support/krTestRunningGame.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/krt/KrtWriter.h"

#include <cstring>
#include <string>
#include <vector>

inline constexpr const char* kEffectShaderFiles[] = {
    "krParticle.KRS",       "krParticle_V.vsh",       "krEffectPuff_P.psh",
    "krQuad.KRS",           "krQuad_V.vsh",           "krQuad_P.psh",
    "krSpark.KRS",          "krSpark_V.vsh",          "krSpark_P.psh",
    "krScreenParticle.KRS", "krScreenParticle_V.vsh",
};

class EffectRendererGame : public TestRunningGame
{
public:
    int32_t GetPlayerSlotCount() const override { return players; }
    int32_t players = 1;
};

struct EffectRendererRig
{
    EffectRendererRig()
    {
        for (const char* name : kEffectShaderFiles)
            mount.files.Put(u"Shaders\\" + std::u16string(name, name + std::strlen(name)),
                            ReadRepositoryShaderFile(name));
        krt::File fade;
        fade.frames.push_back(krt::MakeFrame(krt::DrawPattern(8, 8, 2, 0xFFFFFFFFu, 0xFF000000u), 0, 0));
        const std::vector<uint8_t> bytes = krt::Write(fade);
        textures.Put(u"Textures\\Fade.KRT", std::string(bytes.begin(), bytes.end()));
        auto device = MakeTestVideo();
        video = device.get();
        CreateTestRenderer(*device, window, 160, 90);
        krEngine::Global().Init(std::move(device), nullptr, nullptr);
        RegisterTextureLoaders();
        video->BeginScene();
        video->GetDevice()->GetRecorder().Clear();
        for (int i = 0; i < 6; ++i)
            camera.planes[i] = {{1, 0, 0, 0}, 0.0f, {1, 0, 0, 0}};
    }
    ~EffectRendererRig()
    {
        video->EndScene();
        krEngine::Global().ReleaseDevices();
    }
    krRenderContext Pass(const char16_t* style = u"RenderWorldPostAlpha")
    {
        krRenderContext pass;
        pass.camera = &camera;
        pass.style = GetShaderStyleId(krString(style));
        pass.passBit = 1;
        return pass;
    }
    const std::vector<gfx::DrawRecord>& Draws() const { return video->GetDevice()->GetRecorder().Draws(); }
    size_t Calls() const { return video->GetDevice()->GetRecorder().Calls().size(); }

    ShaderTestMount mount;
    MemoryFileSystem textures;
    TestVideoWindow window;
    D3D9Video* video = nullptr;
    EffectRendererGame game;
    krCamera camera;
};

// The bytes the device holds for a buffer.
inline const uint8_t* EffectVertexBytes(const krVertexBuffer* buffer)
{
    const gfx::VertexBuffer* device = static_cast<const D3D9VertexBuffer*>(buffer)->GetDeviceBuffer();
    return device->Bytes();
}
inline std::vector<uint32_t> EffectIndices(const krIndexBuffer* buffer, int32_t first, int32_t count)
{
    const gfx::IndexBuffer* device = static_cast<const D3D9IndexBuffer*>(buffer)->GetDeviceBuffer();
    std::vector<uint32_t> out;
    for (int32_t i = first; i < first + count; ++i)
        out.push_back(gfx::ReadIndex(device->Bytes(), 2, size_t(i)));
    return out;
}
// Four floats of a vertex at that byte offset.
inline std::vector<float> EffectFloats(const uint8_t* vertex, size_t offset, size_t count)
{
    std::vector<float> out(count);
    std::memcpy(out.data(), vertex + offset, count * 4);
    return out;
}
