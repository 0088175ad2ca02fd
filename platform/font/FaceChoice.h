#pragma once
// How a request picks one face of a family and what is synthesised on it.
#include "platform/font/FontTypes.h"
#include "platform/font/FreeTypeFace.h"

#include <string_view>

namespace font
{

// Family names compare without regard to ASCII letter case.
bool SameFamily(std::string_view a, std::string_view b);

// A request's weight with 0 or less (no preference) read as normal and
// anything above 1000 as 1000.
int32_t RequestedWeight(const FontRequest& request);

// Lower is closer: a slant mismatch outweighs any weight difference.
int32_t StyleDistance(const FaceStyle& face, const FontRequest& request);

struct Synthesis
{
    bool bold = false;
    bool italic = false;
};

// Emboldening when a bold request lands on a lighter face, slant when an italic
// request lands on an upright one.
Synthesis SynthesisFor(const FaceStyle& face, const FontRequest& request);

} // namespace font
