// What the device pays to check a frame of indexed draws before it hands them
// on: a mesh of 65,536 vertices and 196,608 16-bit indices drawn as 64 parts,
// frame after frame, from unchanged buffers. The baseline is the same parts
// drawn from their vertices in order (341 triangles each), which
// checks no index. The device is lost,
// so that only the checks run and nothing is drawn.
#include "benchmarks/support/PairedReporter.h"
#include "platform/gfx/Device.h"
#include "platform/gfxcpu/CpuFactory.h"

#include <cstring>

namespace gfx
{

namespace
{

constexpr uint32_t kVertices = 65536;
constexpr uint32_t kParts = 64;
constexpr uint32_t kTrianglesPerPart = 1024;
constexpr uint32_t kVertexBytes = 16;

const VertexElement kMeshLayout[] = {
    {0, 0, uint8_t(DeclType::Float3), 0, uint8_t(DeclUsage::Position), 0},
    {0, 12, uint8_t(DeclType::Color), 0, uint8_t(DeclUsage::Color), 0},
    kDeclEnd,
};

void MeshFrames(benchmark::State& state, bool indexed)
{
    Ref<Factory> factory = raster::CreateFactory();
    Ref<Device> device;
    PresentParameters p;
    p.backBufferWidth = 64;
    p.backBufferHeight = 64;
    p.backBufferFormat = Format::X8R8G8B8;
    p.presentationInterval = PresentInterval::Immediate;
    factory->CreateDevice(0, DeviceType::Hal, nullptr, CreateFlags::HardwareVertexProcessing, p, device);
    Ref<VertexDeclaration> layout;
    Ref<VertexBuffer> vertices;
    Ref<IndexBuffer> indices;
    const uint32_t indexCount = kParts * kTrianglesPerPart * 3;
    if (!device || device->CreateVertexDeclaration(kMeshLayout, layout) != Result::Ok ||
        device->CreateVertexBuffer(kVertices * kVertexBytes, 0, Pool::Managed, vertices) != Result::Ok ||
        device->CreateIndexBuffer(indexCount * 2, 0, Format::Index16, Pool::Managed, indices) != Result::Ok)
        return state.SkipWithError("the device or its buffers were refused");
    device->GetRecorder().SetEnabled(false);
    // Each part's triangles stay among its own 1,024 vertices, scattered as a mesh's are.
    for (uint32_t i = 0; i < indexCount; ++i)
    {
        const uint32_t part = i / (kTrianglesPerPart * 3);
        const auto index = uint16_t(part * 1024 + (i * 2654435761u >> 22));
        std::memcpy(indices->Bytes() + size_t(i) * 2, &index, 2);
    }
    device->SetVertexDeclaration(layout.Get());
    device->SetStreamSource(0, vertices.Get(), 0, kVertexBytes);
    device->SetIndices(indices.Get());
    device->BeginScene();
    device->SimulateDeviceLost();
    for (auto _ : state)
        for (uint32_t part = 0; part < kParts; ++part)
        {
            const Result r =
                indexed ? device->DrawIndexedPrimitive(PrimitiveType::TriangleList, 0, part * 1024, 1024,
                                                       part * kTrianglesPerPart * 3, kTrianglesPerPart)
                        : device->DrawPrimitive(PrimitiveType::TriangleList, part * 1024, 341);
            if (r != Result::Ok) return state.SkipWithError("a draw was refused");
        }
}

} // namespace

const bool kIndexedDrawRegistered = []
{
    benchmark::RegisterBenchmark("mesh_frame_checks/baseline", MeshFrames, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("mesh_frame_checks/ours", MeshFrames, true)->Unit(benchmark::kMicrosecond);
    return true;
}();

} // namespace gfx

RUVEX_BENCHMARK_MAIN()
