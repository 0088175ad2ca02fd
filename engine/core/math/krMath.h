/*
 * Float constants for pi and its multiples and fractions. The asserts pin the exact bits of three
 * of them, so a literal that rounds differently fails to compile.
 */
#pragma once
// Angle constants, each the float nearest its value.
#include <bit>
#include <cstdint>

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float TwoPi = 6.28318530717959f;
inline constexpr float HalfPi = 1.57079632679490f;
inline constexpr float QuarterPi = 0.78539816339745f;

static_assert(std::bit_cast<uint32_t>(TwoPi) == 0x40C90FDB);
static_assert(std::bit_cast<uint32_t>(HalfPi) == 0x3FC90FDB);
static_assert(std::bit_cast<uint32_t>(QuarterPi) == 0x3F490FDB);
