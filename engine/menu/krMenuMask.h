#pragma once
// Hit masks of border elements: uncompressed grey or true-colour TGA images
// whose pixels' first byte says whether a point hits (not 0) or misses (0).
// Decoded once per file name and shared for the program's lifetime.
#include "engine/core/base/krString.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct krMenuMask
{
    // width x height bytes, top row first; null when there is no mask.
    std::shared_ptr<const std::vector<uint8_t>> pixels;
    int32_t width = 0;
    int32_t height = 0;

    explicit operator bool() const { return pixels != nullptr; }
    // A point outside the image misses, a column past the right edge too.
    bool Hits(int32_t column, int32_t row) const;
};

constexpr int32_t kMenuMaskMaxSide = 4096;

// Null, with why it was refused, for anything but a complete uncompressed
// image of type 2 or 3 without colour map, 8, 16, 24 or 32 bits a pixel and
// sides of 1 to kMenuMaskMaxSide. The image ID is skipped; the origin bit is
// honoured.
krMenuMask DecodeMenuMask(std::span<const uint8_t> file, const char*& why);

// "Menu\Images\<name>" through the program-wide cache (names compared without
// case). A file that is missing or refused gives no mask and one console line.
krMenuMask LoadMenuMask(const krString& name);
