#pragma once
// Plain values of the glyph layer: what a font is asked for, what it measures
// and where it draws.
#include <cstdint>
#include <string>
#include <utility>

namespace font
{

// Pixel sizes outside this range are refused: below it nothing can be drawn,
// above it a single glyph would outgrow any page.
constexpr int32_t kMinPixelSize = 1;
constexpr int32_t kMaxPixelSize = 2048;

constexpr int32_t kNormalWeight = 400;
constexpr int32_t kBoldWeight = 700;
constexpr int32_t kMaxWeight = 1000;
// Requests at or above this weight on a lighter face get a synthesised bold.
constexpr int32_t kSynthesisedBoldFrom = 600;

struct FontRequest
{
    std::string family;             // UTF-8, any letter case; empty: the system's default face
    int32_t pixelSize = 0;          // em height in pixels
    int32_t weight = kNormalWeight; // 1..1000; 0 or less counts as normal
    bool italic = false;
};

// The cell of one character: the pen's advance by the line height (ascender
// minus descender), whole pixels.
struct TextExtent
{
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const TextExtent&, const TextExtent&) = default;
};

// Vertical metrics of an open font, whole pixels; descender is below the
// baseline and so usually negative.
struct FontMetrics
{
    int32_t ascender = 0;
    int32_t descender = 0;
    int32_t height = 0; // ascender - descender
};

// 8-bit coverage memory owned by the caller: rows `pitch` bytes apart.
struct CoveragePage
{
    uint8_t* bytes = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    int32_t pitch = 0;
};

struct FontStatus
{
    bool ok = true;
    std::string message; // why it failed, for the caller's console line

    explicit operator bool() const { return ok; }
};

inline FontStatus FontFailure(std::string message)
{
    return {false, std::move(message)};
}

} // namespace font
