// A frame of 5,000 draws that rebind the same texture, vertex format, index
// buffer and stream and set unchanged shader constants each time: through the
// video device, whose caches keep the repeats from the graphics device, against
// the same draws issued straight to the graphics device with every state set
// each time. Programs are bound, so the graphics device records the draws and
// rasterises nothing: the figure is the cost of the calls.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/config/krPropertyTable.h"
#include "engine/video/D3D9DeviceObject.h"
#include "engine/video/d3d9/D3D9IndexBuffer.h"
#include "engine/video/d3d9/D3D9VertexBuffer.h"
#include "engine/video/d3d9/D3D9VertexFormat.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krVertexElement.h"
#include "engine/video/krVideoWindow.h"
#include "engine/video/shaders/krShaderInstance.h"
#include "engine/video/shaders/krShaderParamEntry.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"

#include <bit>
#include <cstring>
#include <memory>

namespace
{

// Draws per timed iteration; SetItemsProcessed reports the rate in draws.
constexpr int kDraws = 5000;

class VideoDrawBenchWindow : public krVideoWindow
{
public:
    bool IsFullscreen() const override { return false; }
    os::Window* GetDeviceWindow() const override { return nullptr; }
    os::Rect GetClientRect() const override { return {0, 0, 640, 480}; }
};

// Wraps a 64 x 64 A8R8G8B8 device texture that the video device binds through GetSamplerBinding.
// If CreateTexture fails, texture stays empty and Ready returns false.
class BenchTexture : public krTexture, public D3D9DeviceObject
{
public:
    explicit BenchTexture(gfx::Device& device)
    {
        device.CreateTexture(64, 64, 1, 0, gfx::Format::A8R8G8B8, gfx::Pool::Managed, texture);
    }
    int32_t GetType() const override { return 0; }
    int32_t GetFormat() const override { return 0; }
    bool GetSamplerBinding(D3D9SamplerBinding& out) const override
    {
        out.texture = texture.Get();
        return true;
    }
    gfx::Ref<gfx::Texture> texture;
};

// A device with one mesh's worth of state: 64 vertices of zeros, 96 indices, a
// texture, a world matrix and a colour.
struct Frame
{
    // The shader's description and its two programs.
    ShaderTestMount shaderFiles;
    std::unique_ptr<D3D9Video> video = std::make_unique<D3D9Video>(gfx::raster::CreateFactory());
    VideoDrawBenchWindow window;
    std::unique_ptr<krVertexBuffer> vertices;
    std::unique_ptr<krIndexBuffer> indices;
    std::unique_ptr<krVertexFormat> format;
    std::unique_ptr<BenchTexture> texture;
    std::unique_ptr<krShaderInstance> shader;
    gfx::Ref<gfx::VertexShader> vertexProgram;
    gfx::Ref<gfx::PixelShader> pixelProgram;
    // An identity matrix, four registers of four floats, matching the baseline's count of 4.
    float world[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // One register of four floats.
    float colour[4] = {1, 0.5f, 0.25f, 1};
    krShaderParamEntry worldEntry{1, krShaderParamMatrix, krString(u"World"), nullptr, false, false};
    krShaderParamEntry colourEntry{2, krShaderParamVector, krString(u"Colour"), nullptr, false, false};

    Frame()
    {
        const int32_t size[2] = {640, 480};
        video->CreateRenderer(&window, size, 1);
        gfx::Device& device = *video->GetDevice();
        device.GetRecorder().SetEnabled(false); // a long run keeps no log
        // 64 vertices of 16 bytes and 96 indices; the memsets below and the baseline's stride of
        // 16 rely on these sizes.
        vertices.reset(video->CreateVertexBuffer(16, 64, false, true));
        indices.reset(video->CreateIndexBuffer(96, 64, false, true));
        format.reset(video->CreateVertexFormat({{0, 0, 2, 0, 0, 0}, {0, 12, 4, 0, 10, 0}}));
        texture = std::make_unique<BenchTexture>(device);
        shaderFiles.files.Put(u"Shaders\\Bench.KRS", TestShaderText(1));
        shader = std::make_unique<krShaderInstance>(video.get(), krString(u"Bench.KRS"), krPropertyTable());
        // Zeros 64 * 16 = 1024 vertex bytes and 96 * 2 = 192 index bytes, so every index names
        // vertex 0 and each triangle is degenerate.
        std::memset(vertices->Lock({0, 64}, 0), 0, 64 * 16);
        vertices->Unlock();
        std::memset(indices->Lock({0, 96}, 0), 0, 96 * 2);
        indices->Unlock();
        // A code object carrying only a stage, a target and the entry point main, from which the
        // device makes a program to bind.
        const auto program = [](gfx::ShaderStage stage, const char* target)
        {
            auto code = std::make_shared<gfx::ShaderCode>();
            code->stage = stage;
            code->target = target;
            code->entryPoint = "main";
            return gfx::ShaderCodePtr(code);
        };
        device.CreateVertexShader(program(gfx::ShaderStage::Vertex, "vs_3_0"), vertexProgram);
        device.CreatePixelShader(program(gfx::ShaderStage::Pixel, "ps_3_0"), pixelProgram);
        device.SetVertexShader(vertexProgram.Get());
        device.SetPixelShader(pixelProgram.Get());
        worldEntry.SetData(world, sizeof world);
        colourEntry.SetData(colour, sizeof colour);
        // The scene opens here and closes in the destructor, so every timed draw falls inside one
        // scene.
        video->BeginScene();
    }
    ~Frame() { video->EndScene(); }
    // Every resource made and both programs bound.
    bool Ready() const
    {
        return vertices && indices && format && texture && texture->texture && shader && vertexProgram &&
               pixelProgram;
    }
};

void VideoDrawOurs(benchmark::State& state)
{
    Frame frame;
    if (!frame.Ready()) return state.SkipWithError("the frame's resources were refused");
    D3D9Video& video = *frame.video;
    // Register pairs shaped like the baseline's calls: the world matrix at 0 over 4 registers, and
    // the colour at 0 over 1.
    const int32_t worldRegisters[2] = {0, 4};
    const int32_t colourRegisters[2] = {0, 1};
    for (auto _ : state)
        for (int i = 0; i < kDraws; ++i)
        {
            // After the first draw, every call here passes the same objects and values it passed
            // before.
            video.SetShader(frame.shader.get(), 0, 0);
            video.SetTexture(0, frame.texture.get());
            video.SetVertexFormat(frame.format.get());
            video.SetInstanceStreams(0, frame.vertices.get());
            video.SetIndexBuffer(frame.indices.get());
            video.SetVertexConstants(worldRegisters, &frame.worldEntry);
            video.SetPixelConstants(colourRegisters, &frame.colourEntry);
            // 96 indices over 64 vertices as a triangle list, which is 32 triangles, as in the
            // baseline.
            video.DrawIndexedRange({0, 96}, {0, 64}, krTriangleList);
        }
    state.SetItemsProcessed(state.iterations() * kDraws);
}

void VideoDrawBaseline(benchmark::State& state)
{
    Frame frame;
    if (!frame.Ready()) return state.SkipWithError("the frame's resources were refused");
    gfx::Device& device = *frame.video->GetDevice();
    // The device handles are fetched once, outside the loop, so the timed loop holds only device
    // calls.
    gfx::BaseTexture* texture = frame.texture->texture.Get();
    gfx::VertexDeclaration* declaration =
        static_cast<D3D9VertexFormat*>(frame.format.get())->Declaration->Declaration.Get();
    gfx::VertexBuffer* vertices = static_cast<D3D9VertexBuffer*>(frame.vertices.get())->GetDeviceBuffer();
    gfx::IndexBuffer* indices = static_cast<D3D9IndexBuffer*>(frame.indices.get())->GetDeviceBuffer();
    using gfx::SamplerState;
    for (auto _ : state)
        for (int i = 0; i < kDraws; ++i)
        {
            // All sampler, stream, index and constant state is set again on every draw, whether or
            // not it changed.
            device.SetTexture(0, texture);
            device.SetSamplerState(0, SamplerState::AddressU, 1);
            device.SetSamplerState(0, SamplerState::AddressV, 1);
            device.SetSamplerState(0, SamplerState::AddressW, 1);
            device.SetSamplerState(0, SamplerState::MinFilter, 2);
            device.SetSamplerState(0, SamplerState::MagFilter, 2);
            device.SetSamplerState(0, SamplerState::MipFilter, 2);
            // The LOD bias is a float carried as its bit pattern in the 32-bit state value.
            device.SetSamplerState(0, SamplerState::MipmapLodBias, std::bit_cast<uint32_t>(-1.5f));
            device.SetSamplerState(0, SamplerState::MaxAnisotropy, 1);
            device.SetVertexDeclaration(declaration);
            // The stride of 16 matches the vertex buffer's 16-byte vertices.
            device.SetStreamSource(0, vertices, 0, 16);
            device.SetStreamSourceFreq(0, 1);
            device.SetIndices(indices);
            device.SetVertexShaderConstantF(0, frame.world, 4);
            device.SetPixelShaderConstantF(0, frame.colour, 1);
            // Base vertex 0, min index 0, 64 vertices, start index 0 and 32 primitives, which is
            // 96 indices at 3 per triangle.
            device.DrawIndexedPrimitive(gfx::PrimitiveType::TriangleList, 0, 0, 64, 0, 32);
        }
    // Items are draws, so the two runs compare per draw.
    state.SetItemsProcessed(state.iterations() * kDraws);
}

} // namespace

// The names share the prefix before /ours and /baseline.
BENCHMARK(VideoDrawOurs)->Name("frame_of_5000_redundant_draws/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(VideoDrawBaseline)->Name("frame_of_5000_redundant_draws/baseline")->Unit(benchmark::kMillisecond);

RUVEX_BENCHMARK_MAIN();
