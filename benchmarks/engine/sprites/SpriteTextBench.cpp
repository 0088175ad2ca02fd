// A 1280x720 frame shaped like the in-game console, drawn the way the game
// draws it: a translucent panel and 40 lines of 100 characters with colour
// codes in DejaVu Sans at 16 pixels, each glyph a batch of the sprite renderer,
// rasterised on one core and on all. The baseline is a copy of the whole target.
#include "benchmarks/support/PairedReporter.h"
#include "benchmarks/support/TargetCopy.h"
#include "engine/fonts/krGdiFont.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "engine/video/shaders/krShaderDefines.h"
#include "platform/font/FontLibrary.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "tests/engine/video/shaders/krShaderTestPrograms.h"
#include "tests/support/krVideoTestRig.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace
{

constexpr int32_t kWidth = 1280;
constexpr int32_t kHeight = 720;

struct ConsoleScene
{
    explicit ConsoleScene(uint32_t threads)
    {
        GlobalShaderDefines().clear();
        gfx::Ref<gfx::Factory> factory = gfx::raster::CreateFactory();
        factory->SetRasterThreads(threads);
        video = std::make_unique<D3D9Video>(factory);
        CreateTestRenderer(*video, window, kWidth, kHeight);
        video->GetDevice()->GetRecorder().SetEnabled(false); // a long run keeps no log
        sprites = std::make_unique<krSpriteRenderer>(video.get());
        std::ifstream in("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
        library.AddPrivateFont("DejaVuSans.ttf", bytes);
        krGdiFontParams params;
        params.name = krString(u"Console");
        params.face = krString(u"DejaVu Sans");
        params.size = 16;
        // As the font declarations make it: every character set on shared pages.
        font = CreateGdiFont(kAllCharacterSets, params, krFontContext{video.get(), &library, krString()});
        for (int line = 0; line < 40; ++line)
        {
            std::u16string text;
            for (int c = 0; c < 100; ++c)
            {
                if (c % 12 == 0) text += {u'^', char16_t(u'1' + (c / 12 + line) % 7)};
                text += char16_t(u'!' + (line * 100 + c) * 7 % 94);
            }
            lines.emplace_back(std::u16string_view(text));
        }
    }
    ~ConsoleScene()
    {
        font.reset();
        sprites.reset();
    }

    void Frame()
    {
        video->Clear(1, &krColor::White, 1.0f, 0);
        video->BeginScene();
        const float panel[4] = {0, 0, float(kWidth), float(kHeight)};
        sprites->DrawRect(panel, {0.1f, 0.1f, 0.2f, 0.75f}, sprites->GetShader(krSpriteShader::Alpha));
        for (size_t line = 0; line < lines.size(); ++line)
        {
            const float at[2] = {8, float(8 + line * 17)};
            sprites->DrawText(lines[line], font.get(), at, krColor::White,
                              sprites->GetShader(krSpriteShader::Alpha));
        }
        video->EndScene();
        video->GetDevice()->FinishDraws();
    }

    ShaderTestMount shaders;
    TestVideoWindow window;
    std::unique_ptr<D3D9Video> video;
    std::unique_ptr<krSpriteRenderer> sprites;
    font::FontLibrary library;
    std::unique_ptr<krGdiFont> font;
    std::vector<krString> lines;
};

void Console(benchmark::State& state, uint32_t threads)
{
    ConsoleScene scene(threads);
    if (!scene.font || !scene.sprites)
        return state.SkipWithError("the font or the sprite renderer was refused");
    scene.Frame(); // the glyph pages are made once
    for (auto _ : state)
        scene.Frame();
}

} // namespace

const bool kSpriteTextRegistered = []
{
    const auto ms = benchmark::kMillisecond;
    for (const char* name : {"sprite_console_one_core", "sprite_console_all_cores"})
        benchmark::RegisterBenchmark((std::string(name) + "/baseline").c_str(), CopyTarget,
                                     size_t(kWidth) * kHeight)
            ->Unit(ms);
    benchmark::RegisterBenchmark("sprite_console_one_core/ours", Console, 1u)->Unit(ms);
    benchmark::RegisterBenchmark("sprite_console_all_cores/ours", Console, 0u)->Unit(ms);
    return true;
}();

RUVEX_BENCHMARK_MAIN()
