// Arbitrary texts on the option variables while every option listener is
// attached, on the recording video device, mixed with window size messages
// of arbitrary sizes: whatever arrives, nothing crashes, the renderer's size
// stays one a device can make and the gamma ramp keeps rising.
//
// Input: lines. "@<kind> <width> <height>" sends the size message; any other
// line is "<name>=<value>" and sets the variable (a line without "=" sets
// "VideoMode").
#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "engine/video/d3d9/D3D9Video.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/menus/krLoadOptions.h"
#include "game/menus/krWindowSizeListener.h"
#include "platform/gfxcpu/CpuFactory.h"
#include "platform/window/WindowConstants.h"
#include "tests/support/krTestEngineWindow.h"

#include <charconv>
#include <string_view>

namespace
{

int32_t NumberAt(std::string_view& text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    text.remove_prefix(size_t(end - text.data()));
    return error == std::errc() ? value : 0;
}

void RunLine(std::string_view line, krWindowSizeListener& sizeMessages)
{
    if (!line.empty() && line.front() == '@')
    {
        line.remove_prefix(1);
        const int32_t kind = NumberAt(line);
        const int32_t width = NumberAt(line);
        const int32_t height = NumberAt(line);
        sizeMessages.OnWindowMessage(nullptr, os::kMsgSize, uintptr_t(uint32_t(kind)),
                                     os::PackPoint(width, height));
        return;
    }
    const size_t equals = line.find('=');
    const std::string_view name = equals == std::string_view::npos ? "VideoMode" : line.substr(0, equals);
    const std::string_view value = equals == std::string_view::npos ? line : line.substr(equals + 1);
    krVariables.Set(krString::FromUtf8(std::string(name).c_str()),
                    krString::FromUtf8(std::string(value).c_str()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool options = []
    {
        krEngine& engine = krEngine::Global();
        engine.SetWindow(std::make_unique<TestEngineWindow>());
        engine.Init(std::make_unique<D3D9Video>(gfx::raster::CreateFactory()), nullptr, nullptr);
        LoadOptions();
        return true;
    }();
    (void)options;
    static krWindowSizeListener sizeMessages;
    const krPropertyTable variables = krVariables;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    while (!input.empty())
    {
        const size_t end = input.find('\n');
        RunLine(input.substr(0, end), sizeMessages);
        input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    }
    auto& video = static_cast<D3D9Video&>(*krEngine::Global().GetVideo());
    FUZZ_CHECK(video.Width >= 0 && video.Width <= 16384);
    FUZZ_CHECK(video.Height >= 0 && video.Height <= 16384);
    for (size_t i = 1; i < 256; ++i)
        FUZZ_CHECK(video.GammaRamp.red[i - 1] <= video.GammaRamp.red[i]);
    krVariables = variables;
    return 0;
}
