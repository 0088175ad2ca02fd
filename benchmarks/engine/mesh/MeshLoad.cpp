// The first load of a 200 704-vertex mesh (a 448 x 448 grid, one stream of
// positions, 32-bit indices) into video buffers, against a plain read of the
// same file through the same kind of stream into new memory.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krFileSystem.h"
#include "engine/core/io/krMemoryStream.h"
#include "engine/mesh/krMeshData.h"
#include "tests/support/krVideoTestRig.h"
#include "tools/mesh/MeshWriter.h"

#include <memory>
#include <vector>

namespace
{

constexpr int32_t kGridSide = 448;

class GridFile : public krFileSystem
{
public:
    GridFile() : bytes_(meshfile::WriteMesh(meshfile::GridMesh(kGridSide))) { MountFirst(this); }
    std::unique_ptr<krReadStream> OpenRead(const krString&) override
    {
        return std::make_unique<krMemoryReadStream>(bytes_);
    }
    std::unique_ptr<krWriteStream> OpenWrite(const krString&, int32_t) override { return nullptr; }

private:
    std::vector<uint8_t> bytes_;
};

struct MeshLoadRig
{
    MeshLoadRig() : video(MakeTestVideo()) { CreateTestRenderer(*video, window, 64, 64); }
    GridFile file;
    TestVideoWindow window;
    std::unique_ptr<D3D9Video> video;
};

// The grid's vertices in video buffers.
bool LoadedWhole(const krMeshData& data)
{
    return !data.bufferSets.empty() && data.bufferSets[0].vertexCount == kGridSide * kGridSide &&
           !data.bufferSets[0].vertexBuffers.empty() && data.bufferSets[0].vertexBuffers[0] != nullptr;
}

void FirstLoad(benchmark::State& state)
{
    MeshLoadRig rig;
    if (!LoadedWhole(krMeshData(rig.video.get(), krString(u"Grid.KRM"), krString(), 1)))
        return state.SkipWithError("the grid did not load into video buffers");
    for (auto _ : state)
    {
        krMeshData data(rig.video.get(), krString(u"Grid.KRM"), krString(), 1);
        benchmark::DoNotOptimize(data.bufferSets.data());
    }
}

void PlainRead(benchmark::State& state)
{
    MeshLoadRig rig;
    if (OpenFileRead(krString(u"Grid.KRM"))->GetSize() <= 0)
        return state.SkipWithError("the grid file is empty");
    for (auto _ : state)
    {
        // Into memory of its own, as the load's buffers are.
        std::unique_ptr<krReadStream> stream = OpenFileRead(krString(u"Grid.KRM"));
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[size_t(stream->GetSize())]);
        stream->Read(buffer.get(), stream->GetSize());
        benchmark::DoNotOptimize(buffer.get());
    }
}

BENCHMARK(FirstLoad)->Name("200 704-vertex mesh load/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainRead)->Name("200 704-vertex mesh load/baseline")->Unit(benchmark::kMillisecond);

} // namespace

RUVEX_BENCHMARK_MAIN();
