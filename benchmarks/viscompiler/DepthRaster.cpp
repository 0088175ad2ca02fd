// One view of the visibility compile on the CPU: a 1024 x 1024 depth buffer
// filled with a town of occluder boxes, then candidate boxes tested against
// it, and a ground of small triangles filled; each beside one copy of the
// buffer's 4 MB.
#include "benchmarks/support/PairedReporter.h"
#include "viscompiler/krVisDepthRaster.h"
#include "viscompiler/krVisUnitBox.h"

#include <cstring>
#include <functional>
#include <random>
#include <vector>

namespace
{
constexpr int32_t kSize = 1024;
constexpr int32_t kOccluders = 300;
constexpr int32_t kCandidates = 3000;

// A camera at the origin looking along +z, 91 degrees wide, near 1, far 1e6,
// as the compile's cube faces.
krMatrix44 Camera()
{
    const float farClip = 1000000.0f;
    const float c = 0.9827937f; // 1 / tan(45.5 degrees)
    krMatrix44 p = krMatrix44::Zero;
    p.m[0][0] = c;
    p.m[1][1] = c;
    p.m[2][2] = farClip / (farClip - 1.0f);
    p.m[2][3] = -farClip / (farClip - 1.0f);
    p.m[3][2] = 1.0f;
    return p;
}

krMatrix44 Box(float cx, float cy, float cz, float hx, float hy, float hz)
{
    return krVisObjectToClip(Camera(), krMatrix34{{{hx, 0, 0, cx}, {0, hy, 0, cy}, {0, 0, hz, cz}}});
}

// Buildings standing on the ground 10 units below the eye, with the ground itself.
std::vector<krMatrix44> Occluders()
{
    std::mt19937 random(1);
    std::uniform_real_distribution<float> across(-600.0f, 600.0f), ahead(15.0f, 1500.0f), width(4.0f, 30.0f),
        height(5.0f, 60.0f);
    std::vector<krMatrix44> boxes{Box(0, -20, 0, 5000, 10, 5000)};
    while (int32_t(boxes.size()) < kOccluders)
    {
        const float h = height(random);
        boxes.push_back(Box(across(random), h - 10.0f, ahead(random), width(random), h, width(random)));
    }
    return boxes;
}

// Vis-node and traffic-node sized boxes over the same ground.
std::vector<krMatrix44> Candidates()
{
    std::mt19937 random(2);
    std::uniform_real_distribution<float> across(-800.0f, 800.0f), ahead(5.0f, 2000.0f), size(2.0f, 25.0f),
        lift(-10.0f, 40.0f);
    std::vector<krMatrix44> boxes;
    for (int32_t i = 0; i < kCandidates; ++i)
    {
        const float s = size(random);
        boxes.push_back(Box(across(random), lift(random), ahead(random), s, s, s));
    }
    return boxes;
}

// A level-like mesh of small triangles: a rolling ground of 128 x 128 quads.
struct Ground
{
    static constexpr int32_t kQuads = 128;
    std::vector<float> positions;
    std::vector<uint32_t> indices;

    Ground()
    {
        std::mt19937 random(3);
        std::uniform_real_distribution<float> bump(-3.0f, 3.0f);
        for (int32_t j = 0; j <= kQuads; ++j)
            for (int32_t i = 0; i <= kQuads; ++i)
                positions.insert(positions.end(),
                                 {float(i - kQuads / 2) * 16.0f, bump(random) - 10.0f, float(j) * 16.0f});
        for (uint32_t j = 0; j < uint32_t(kQuads); ++j)
            for (uint32_t i = 0; i < uint32_t(kQuads); ++i)
            {
                const uint32_t a = j * (kQuads + 1) + i, b = a + 1, c = a + kQuads + 1, d = c + 1;
                indices.insert(indices.end(), {a, c, b, b, c, d});
            }
    }

    krVisMeshView View() const
    {
        return krVisMeshView::Packed(positions.data(), uint32_t(positions.size() / 3), indices.data(),
                                     uint32_t(indices.size()));
    }
};

void FillView(krVisDepthRaster& raster, const std::vector<krMatrix44>& occluders)
{
    raster.Clear();
    for (const krMatrix44& box : occluders)
        raster.Fill(krVisUnitBoxMesh(), box);
}

// The fill must draw at pixel (x, y) (y down).
bool Covers(krVisDepthRaster& raster, int32_t x, int32_t y, const std::function<void()>& fill)
{
    raster.Clear();
    const auto cleared = raster.DepthAt(x, y);
    fill();
    return raster.DepthAt(x, y) != cleared;
}

void Fill(benchmark::State& state)
{
    const std::vector<krMatrix44> occluders = Occluders();
    krVisDepthRaster raster(kSize);
    if (!Covers(raster, kSize / 2, kSize / 2, [&] { FillView(raster, occluders); }))
        return state.SkipWithError("the occluders drew nothing at the centre");
    for (auto _ : state)
    {
        FillView(raster, occluders);
        benchmark::DoNotOptimize(raster.DepthAt(kSize / 2, kSize / 2));
    }
    state.SetItemsProcessed(state.iterations() * kOccluders * 12);
    state.SetLabel("triangles");
}

void FillGround(benchmark::State& state)
{
    const Ground ground;
    krVisDepthRaster raster(kSize);
    // The ground lies below the eye, so it fills the lower half of the view
    // and never its centre, which looks at the horizon.
    if (!Covers(raster, kSize / 2, kSize * 3 / 4, [&] { raster.Fill(ground.View(), Camera()); }))
        return state.SkipWithError("the ground drew nothing below the horizon");
    for (auto _ : state)
    {
        raster.Clear();
        raster.Fill(ground.View(), Camera());
        benchmark::DoNotOptimize(raster.DepthAt(kSize / 2, kSize / 2));
    }
    state.SetItemsProcessed(state.iterations() * int64_t(ground.indices.size() / 3));
    state.SetLabel("triangles");
}

void Test(benchmark::State& state)
{
    const std::vector<krMatrix44> candidates = Candidates();
    krVisDepthRaster raster(kSize);
    FillView(raster, Occluders());
    int32_t visible = 0;
    for (const krMatrix44& box : candidates)
        visible += raster.TestBox(box) >= 2 ? 1 : 0;
    if (visible == 0 || visible == kCandidates)
        return state.SkipWithError("the tests do not tell boxes apart");
    for (auto _ : state)
    {
        visible = 0;
        for (const krMatrix44& box : candidates)
            visible += raster.TestBox(box) >= 2 ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations() * kCandidates);
    state.SetLabel("tests, " + std::to_string(visible) + " visible");
}

void View(benchmark::State& state)
{
    const std::vector<krMatrix44> occluders = Occluders();
    const std::vector<krMatrix44> candidates = Candidates();
    krVisDepthRaster raster(kSize);
    for (auto _ : state)
    {
        FillView(raster, occluders);
        int32_t visible = 0;
        for (const krMatrix44& box : candidates)
            visible += raster.TestBox(box) >= 2 ? 1 : 0;
        benchmark::DoNotOptimize(visible);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("views");
}

// The least a view can cost: one pass over its depth buffer.
void CopyBuffer(benchmark::State& state)
{
    std::vector<float> from(size_t(kSize) * kSize, 1.0f), to(size_t(kSize) * kSize);
    for (auto _ : state)
    {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(float));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(Fill)->Name("depth fill: 300 occluder boxes, 1024^2/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyBuffer)->Name("depth fill: 300 occluder boxes, 1024^2/baseline")->Unit(benchmark::kMicrosecond);
BENCHMARK(FillGround)
    ->Name("depth fill: ground of 32768 small triangles/ours")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyBuffer)
    ->Name("depth fill: ground of 32768 small triangles/baseline")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Test)->Name("occlusion tests: 3000 candidate boxes, stop at 2/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyBuffer)
    ->Name("occlusion tests: 3000 candidate boxes, stop at 2/baseline")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(View)->Name("one view: clear, fill, test/ours")->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyBuffer)->Name("one view: clear, fill, test/baseline")->Unit(benchmark::kMicrosecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
