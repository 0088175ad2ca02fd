#pragma once
// Colour channels as floats, nominally in [0, 1]; stored in files as four floats.
#include <cstdint>

class krString;

struct krColor
{
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    static const krColor White;
    static const krColor Grey;
    static const krColor Black;
    static const krColor Red;
    static const krColor Green;
    static const krColor Blue;
    static const krColor Yellow;
    static const krColor Magenta;
    static const krColor Cyan;
    static const krColor Orange;
    static const krColor Transparent;

    // 0xAARRGGBB. Channels outside [0, 1] saturate instead of wrapping around.
    uint32_t ToARGB() const;

    // Moves the channels toward "r,g,b,a" read from text (fewer numbers leave the
    // remaining channels alone) by factor, taken within [0, 1].
    void BlendFromString(const krString& text, float factor);
};

static_assert(sizeof(krColor) == 16);

inline constexpr krColor krColor::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr krColor krColor::Grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr krColor krColor::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr krColor krColor::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr krColor krColor::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr krColor krColor::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr krColor krColor::Yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr krColor krColor::Magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr krColor krColor::Cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr krColor krColor::Orange{1.0f, 0.5f, 0.0f, 1.0f};
inline constexpr krColor krColor::Transparent{0.0f, 0.0f, 0.0f, 0.0f};
