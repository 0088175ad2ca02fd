#include "platform/gfxgl/GlInstall.h"

#include "platform/gfxgl/GlBackend.h"

#include <algorithm>
#include <cctype>

namespace gfxgl
{

std::unique_ptr<GlBackend> MakeBackend(const GlContext& shared, os::Window* window, LineSink report)
{
    std::string unused; // a window without a context of its own is no fault
    if (std::unique_ptr<GlContext> own = window ? GlContext::ForWindow(*window, unused) : nullptr)
        return std::make_unique<GlBackend>(std::move(own), std::move(report));
    return std::make_unique<GlBackend>(shared, std::move(report));
}

BackendChoice ChooseBackend(gfx::Factory& factory, std::string_view setting, LineSink report,
                            const ContextSource& source)
{
    std::string lower(setting);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    factory.SetBackendMaker(nullptr);
    // The CPU rasteriser draws the fixed-function draws alone: the shader
    // programs of the lit world leave its frames empty.
    const std::string cpu = "drawing on the CPU rasteriser, which runs no shader programs: the lit world is "
                            "not drawn.";
    if (lower == "cpu") return {false, "Graphics: " + cpu};
    std::string why;
    GlContext* context = source(why);
    if (!context) return {false, "Graphics: no OpenGL context (" + why + "); " + cpu};
    factory.SetBackendMaker([context, report](os::Window* window) -> std::unique_ptr<gfx::DrawBackend>
                            { return MakeBackend(*context, window, report); });
    return {true, {}};
}

} // namespace gfxgl
