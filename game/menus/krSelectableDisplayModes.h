#pragma once
// The display modes the option menus and scripts offer: wider than 800 with
// at least 600 lines, 800 wide with at least 480, or 640 to 799 wide with 480
// to 600 lines; each size once, whatever the refresh rates and depths.
#include "engine/video/krVideoTypes.h"

#include <compare>
#include <cstdint>
#include <vector>

struct krModeSize
{
    int32_t width = 0;
    int32_t height = 0;
    // By width, then height.
    friend auto operator<=>(const krModeSize&, const krModeSize&) = default;
};

bool IsSelectableDisplayMode(int32_t width, int32_t height);
// In the device's order of first appearance.
std::vector<krModeSize> SelectableDisplayModes(const std::vector<krDisplayMode>& modes);
