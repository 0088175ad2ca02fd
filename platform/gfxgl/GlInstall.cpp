#include "platform/gfxgl/GlInstall.h"

#include "platform/gfxgl/GlBackend.h"

#include <algorithm>
#include <cctype>

namespace gfxgl
{

BackendChoice ChooseBackend(gfx::Factory& factory, std::string_view setting, LineSink report,
                            const ContextSource& source)
{
    std::string lower(setting);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    factory.SetBackendMaker(nullptr);
    if (lower == "cpu") return {};
    std::string why;
    GlContext* context = source(why);
    if (!context) return {false, "Graphics: no OpenGL context (" + why + "); drawing on the CPU rasteriser."};
    factory.SetBackendMaker([context, report] { return std::make_unique<GlBackend>(*context, report); });
    return {true, {}};
}

} // namespace gfxgl
