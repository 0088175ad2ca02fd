#pragma once
// The description of one headless display adapter: its identity, desktop and
// display modes, capabilities and format support. Plain data that tests edit
// before creating a device (a second adapter, another profile, a refused format).
#include "platform/gfx/Caps.h"
#include "platform/gfx/FormatSupport.h"

#include <string>
#include <vector>

namespace gfx
{

struct AdapterIdentifier
{
    std::string driver;
    std::string description;
    uint32_t vendorId = 0;
    uint32_t deviceId = 0;
    uint32_t subSysId = 0;
    uint32_t revision = 0;
};

struct AdapterConfig
{
    AdapterIdentifier identifier;
    DisplayMode desktopMode;
    // Every mode in every format, one entry per refresh rate.
    std::vector<DisplayMode> modes;
    Caps caps;
    FormatSupport formats;
    uint64_t videoMemoryBytes = 0;
    uint64_t systemMemoryBytes = 0;
};

AdapterConfig MakeAdapter(CapsProfile profile = CapsProfile::ShaderModel3);

} // namespace gfx
