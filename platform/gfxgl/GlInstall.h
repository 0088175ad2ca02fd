#pragma once
// The choice of what draws: OpenGL through the process's context ("gl", the
// default of the "GraphicsBackend" setting) or the CPU rasteriser ("cpu"),
// which also takes over when no GL context can be made.
#include "platform/gfx/Factory.h"
#include "platform/gfxgl/GlBackend.h"
#include "platform/gfxgl/GlContext.h"

#include <functional>
#include <string>
#include <string_view>

namespace gfxgl
{

using ContextSource = std::function<GlContext*(std::string& why)>;

struct BackendChoice
{
    bool gl = false;
    // The console line of drawing on the CPU (asked for, or a fall-back),
    // which says what it cannot draw; empty for OpenGL.
    std::string line;
};

// The backend of a device presenting in `window` (may be null): a window that
// offers its own context presents with a buffer swap; the others draw through
// the shared context and show the pictures read back.
std::unique_ptr<GlBackend> MakeBackend(const GlContext& shared, os::Window* window, LineSink report);

// Sets the factory's backend maker for the devices it creates from now on;
// their backends give their console lines to `report`.
BackendChoice ChooseBackend(gfx::Factory& factory, std::string_view setting, LineSink report = {},
                            const ContextSource& source = GlContext::Shared);

} // namespace gfxgl
