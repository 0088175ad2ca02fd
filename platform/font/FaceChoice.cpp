/*
 * Rules for choosing and dressing a face: family names match case-insensitively in ASCII only,
 * distance adds a fixed slant penalty to the weight gap, and synthesis fills in what the face
 * lacks.
 */
#include "platform/font/FaceChoice.h"

#include <cstdlib>

namespace font
{
namespace
{

// Bytes outside A-Z, including UTF-8 bytes, must match exactly.
char FoldAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

constexpr int32_t kSlantMismatch = 10000;

} // namespace

bool SameFamily(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

int32_t RequestedWeight(const FontRequest& request)
{
    if (request.weight <= 0) return kNormalWeight;
    return request.weight < kMaxWeight ? request.weight : kMaxWeight;
}

int32_t StyleDistance(const FaceStyle& face, const FontRequest& request)
{
    // Example: a request for italic 700 scores an upright 700 face at 10000 and an italic 400 face
    // at 300.
    return (face.italic != request.italic ? kSlantMismatch : 0) +
           std::abs(face.weight - RequestedWeight(request));
}

Synthesis SynthesisFor(const FaceStyle& face, const FontRequest& request)
{
    Synthesis synthesis;
    synthesis.bold = RequestedWeight(request) >= kSynthesisedBoldFrom && face.weight < kSynthesisedBoldFrom;
    synthesis.italic = request.italic && !face.italic;
    return synthesis;
}

} // namespace font
