#pragma once
// The key names that follow no rule: the keyboard's, with their scan codes, and
// the Android key events'. The other groups are generated (krKeyNames.cpp).
#include <cstdint>

struct krKeyNameCode
{
    const char16_t* name;
    int32_t code;
};

inline constexpr int kKeyboardKeyNameCount = 144;
inline constexpr int kAndroidKeyNameCount = 111;

extern const krKeyNameCode kKeyboardKeyNames[kKeyboardKeyNameCount];
// The part after "KRK_ANDROID_"; a name's code is 400000 + its index.
extern const char16_t* const kAndroidKeyNames[kAndroidKeyNameCount];
