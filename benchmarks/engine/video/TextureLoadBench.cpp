// Loading a 2048 x 2048 DXT5 texture file with its full mip chain from a
// "Data.bin" archive, beside reading the same bytes through OpenFileRead.
#include "benchmarks/support/PairedReporter.h"
#include "engine/core/io/krFile.h"
#include "engine/core/io/krZipFileSystem.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/krTexture.h"
#include "engine/video/krVideoWindow.h"
#include "engine/video/textures/krTextureLoader.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tools/krt/KrtWriter.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{

// Reports a windowed 640 x 480 client area with no device window.
class BenchWindow : public krVideoWindow
{
public:
    bool IsFullscreen() const override { return false; }
    os::Window* GetDeviceWindow() const override { return nullptr; }
    os::Rect GetClientRect() const override { return {0, 0, 640, 480}; }
};

// The archive in a folder of its own, mounted while the benchmark runs.
struct Archive
{
    Archive()
    {
        folder = std::filesystem::temp_directory_path() / "ruvex_texture_bench";
        std::filesystem::create_directories(folder);
        // A 2048 x 2048 pattern in one frame, written as Big.KRT beside the archive.
        const gfx::Image picture = krt::DrawPattern(2048, 2048, 64, 0xFFE04020u, 0xFF2040E0u);
        krt::File file;
        file.id = 0x12345678;
        file.frames.push_back(krt::MakeFrame(picture, 6, 0));
        const std::vector<uint8_t> bytes = krt::Write(file);
        std::ofstream((folder / "Big.KRT").string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // zip -0 stores Big.KRT without compression. The process aborts if the shell command
        // fails, for instance when no zip tool is present.
        const std::string command =
            "cd '" + folder.string() + "' && rm -f Data.bin && zip -q -0 Data.bin Big.KRT";
        if (std::system(command.c_str()) != 0) std::abort();
        const std::string path = (folder / "Data.bin").string();
        zip =
            std::make_unique<krZipFS>(std::vector<krString>{krString::FromUtf8(path.c_str())}, std::string());
        // Mounted first and never unmounted, so Big.KRT resolves from Data.bin for the rest of the
        // process.
        krFileSystem::MountFirst(zip.get());
    }

    std::filesystem::path folder;
    std::unique_ptr<krZipFS> zip;
};

Archive& TheArchive()
{
    // Built on first use and shared by both benchmarks, so the archive is written once.
    static Archive archive;
    return archive;
}

void TextureLoadOurs(benchmark::State& state)
{
    TheArchive();
    RegisterTextureLoaders();
    D3D9Video video(gfx::raster::CreateFactory(gfx::CapsProfile::ShaderModel3));
    BenchWindow window;
    const int32_t size[2] = {640, 480};
    // The renderer is made outside the timed loop, so only LoadTexture and the texture's release
    // are timed.
    video.CreateRenderer(&window, size, 1);
    for (auto _ : state)
    {
        std::unique_ptr<krTexture> texture(video.LoadTexture(krString(u"Big.KRT")));
        // A full chain for 2048 has log2(2048) + 1 = 12 levels, from 2048 down to 1.
        if (!texture || texture->GetLevelCount() != 12)
            return state.SkipWithError("the texture did not load");
    }
}

void TextureLoadBaseline(benchmark::State& state)
{
    TheArchive();
    // Before timing, checks that Big.KRT opens from the archive with a positive size.
    if (!OpenFileRead(krString(u"Big.KRT")) || OpenFileRead(krString(u"Big.KRT"))->GetSize() <= 0)
        return state.SkipWithError("the archive holds no texture");
    for (auto _ : state)
    {
        const std::unique_ptr<krReadStream> stream = OpenFileRead(krString(u"Big.KRT"));
        // The max keeps a negative size from becoming a huge vector length.
        std::vector<uint8_t> bytes(size_t(std::max(stream->GetSize(), 0)));
        stream->Read(bytes.data(), int32_t(bytes.size()));
        benchmark::DoNotOptimize(bytes.data());
    }
}

} // namespace

BENCHMARK(TextureLoadOurs)->Name("load_2048_dxt5_from_data_bin/ours")->Unit(benchmark::kMillisecond);
BENCHMARK(TextureLoadBaseline)->Name("load_2048_dxt5_from_data_bin/baseline")->Unit(benchmark::kMillisecond);

RUVEX_BENCHMARK_MAIN();
