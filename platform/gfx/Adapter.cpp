/*
 * Builds the default headless adapter description: its identity, a 1920x1080 desktop, the mode
 * list, capabilities and format support for the profile, and memory sizes.
 */
#include "platform/gfx/Adapter.h"

namespace gfx
{

AdapterConfig MakeAdapter(CapsProfile profile)
{
    AdapterConfig a;
    a.identifier.driver = "headless";
    a.identifier.description = "Headless recording adapter";
    a.identifier.vendorId = 0x1AF4;
    a.identifier.deviceId = 0x0D3D;
    a.desktopMode = {1920, 1080, 60, Format::X8R8G8B8};
    const std::pair<uint32_t, uint32_t> sizes[] = {{640, 480},  {800, 600},   {1024, 768},
                                                   {1280, 720}, {1280, 1024}, {1920, 1080}};
    // Two formats times six sizes at 60 Hz, plus 75 Hz for 1024x768 in each format, give 14 modes.
    for (Format f : {Format::X8R8G8B8, Format::R5G6B5})
        for (auto [w, h] : sizes)
        {
            a.modes.push_back({w, h, 60, f});
            if (w == 1024) a.modes.push_back({w, h, 75, f});
        }
    a.caps = MakeCaps(profile);
    a.formats = FormatSupport::ForProfile(profile);
    // 512 MiB of video memory and 2 GiB of system memory.
    a.videoMemoryBytes = uint64_t(512) << 20;
    a.systemMemoryBytes = uint64_t(2) << 30;
    return a;
}

} // namespace gfx
