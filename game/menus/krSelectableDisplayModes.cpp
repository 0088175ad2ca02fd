/*
 * Filters a device's display modes down to the offered sizes, keeping each width and height pair
 * once, at its first position.
 */
#include "game/menus/krSelectableDisplayModes.h"

#include <algorithm>

bool IsSelectableDisplayMode(int32_t width, int32_t height)
{
    // 1024x576 fails the 600-line floor, 800x480 and 640x480 pass, and 700x720 does not.
    if (width > 800) return height >= 600;
    if (width == 800) return height >= 480;
    return width >= 640 && height >= 480 && height <= 600;
}

std::vector<krModeSize> SelectableDisplayModes(const std::vector<krDisplayMode>& modes)
{
    std::vector<krModeSize> sizes;
    for (const krDisplayMode& mode : modes)
    {
        const krModeSize size{mode.width, mode.height};
        if (IsSelectableDisplayMode(size.width, size.height) &&
            std::find(sizes.begin(), sizes.end(), size) == sizes.end())
            sizes.push_back(size);
    }
    return sizes;
}
