/*
 * Holds one table pairing the input layer's scan codes with SDL's, and builds from it, once, two
 * direct-index arrays so a lookup either way is a single read. SdlKeyTable exposes the table
 * itself; ScanCodeFromSdl and SdlScanCodeFrom range-check their argument and then read an array. A
 * code the table does not list reads as 0 in both directions. Entries whose SDL code is
 * SDL_SCANCODE_UNKNOWN still occupy their input-layer code but get no reverse slot.
 */
#include "platform/input/SdlKeyTable.h"

#include <SDL.h>

#include <array>

namespace input
{

namespace
{

// One entry per key, the input layer's code on the left and SDL's on the right. An extended key is
// 128 plus its base code, so 156 is 128 + 28, the keypad's Return beside the main Return at 28.
// Codes missing from the left column read as unknown in both lookups.
constexpr SdlKeyPair kKeys[] = {
    {1, SDL_SCANCODE_ESCAPE},
    {2, SDL_SCANCODE_1},
    {3, SDL_SCANCODE_2},
    {4, SDL_SCANCODE_3},
    {5, SDL_SCANCODE_4},
    {6, SDL_SCANCODE_5},
    {7, SDL_SCANCODE_6},
    {8, SDL_SCANCODE_7},
    {9, SDL_SCANCODE_8},
    {10, SDL_SCANCODE_9},
    {11, SDL_SCANCODE_0},
    {12, SDL_SCANCODE_MINUS},
    {13, SDL_SCANCODE_EQUALS},
    {14, SDL_SCANCODE_BACKSPACE},
    {15, SDL_SCANCODE_TAB},
    {16, SDL_SCANCODE_Q},
    {17, SDL_SCANCODE_W},
    {18, SDL_SCANCODE_E},
    {19, SDL_SCANCODE_R},
    {20, SDL_SCANCODE_T},
    {21, SDL_SCANCODE_Y},
    {22, SDL_SCANCODE_U},
    {23, SDL_SCANCODE_I},
    {24, SDL_SCANCODE_O},
    {25, SDL_SCANCODE_P},
    {26, SDL_SCANCODE_LEFTBRACKET},
    {27, SDL_SCANCODE_RIGHTBRACKET},
    {28, SDL_SCANCODE_RETURN},
    {29, SDL_SCANCODE_LCTRL},
    {30, SDL_SCANCODE_A},
    {31, SDL_SCANCODE_S},
    {32, SDL_SCANCODE_D},
    {33, SDL_SCANCODE_F},
    {34, SDL_SCANCODE_G},
    {35, SDL_SCANCODE_H},
    {36, SDL_SCANCODE_J},
    {37, SDL_SCANCODE_K},
    {38, SDL_SCANCODE_L},
    {39, SDL_SCANCODE_SEMICOLON},
    {40, SDL_SCANCODE_APOSTROPHE},
    {41, SDL_SCANCODE_GRAVE},
    {42, SDL_SCANCODE_LSHIFT},
    {43, SDL_SCANCODE_BACKSLASH},
    {44, SDL_SCANCODE_Z},
    {45, SDL_SCANCODE_X},
    {46, SDL_SCANCODE_C},
    {47, SDL_SCANCODE_V},
    {48, SDL_SCANCODE_B},
    {49, SDL_SCANCODE_N},
    {50, SDL_SCANCODE_M},
    {51, SDL_SCANCODE_COMMA},
    {52, SDL_SCANCODE_PERIOD},
    {53, SDL_SCANCODE_SLASH},
    {54, SDL_SCANCODE_RSHIFT},
    {55, SDL_SCANCODE_KP_MULTIPLY},
    {56, SDL_SCANCODE_LALT},
    {57, SDL_SCANCODE_SPACE},
    {58, SDL_SCANCODE_CAPSLOCK},
    {59, SDL_SCANCODE_F1},
    {60, SDL_SCANCODE_F2},
    {61, SDL_SCANCODE_F3},
    {62, SDL_SCANCODE_F4},
    {63, SDL_SCANCODE_F5},
    {64, SDL_SCANCODE_F6},
    {65, SDL_SCANCODE_F7},
    {66, SDL_SCANCODE_F8},
    {67, SDL_SCANCODE_F9},
    {68, SDL_SCANCODE_F10},
    {69, SDL_SCANCODE_NUMLOCKCLEAR},
    {70, SDL_SCANCODE_SCROLLLOCK},
    {71, SDL_SCANCODE_KP_7},
    {72, SDL_SCANCODE_KP_8},
    {73, SDL_SCANCODE_KP_9},
    {74, SDL_SCANCODE_KP_MINUS},
    {75, SDL_SCANCODE_KP_4},
    {76, SDL_SCANCODE_KP_5},
    {77, SDL_SCANCODE_KP_6},
    {78, SDL_SCANCODE_KP_PLUS},
    {79, SDL_SCANCODE_KP_1},
    {80, SDL_SCANCODE_KP_2},
    {81, SDL_SCANCODE_KP_3},
    {82, SDL_SCANCODE_KP_0},
    {83, SDL_SCANCODE_KP_PERIOD},
    {86, SDL_SCANCODE_NONUSBACKSLASH},
    {87, SDL_SCANCODE_F11},
    {88, SDL_SCANCODE_F12},
    {100, SDL_SCANCODE_F13},
    {101, SDL_SCANCODE_F14},
    {102, SDL_SCANCODE_F15},
    // Japanese and Brazilian keys.
    {112, SDL_SCANCODE_INTERNATIONAL2}, // kana
    {115, SDL_SCANCODE_INTERNATIONAL1}, // ro, Brazilian slash
    {121, SDL_SCANCODE_INTERNATIONAL4}, // convert
    {123, SDL_SCANCODE_INTERNATIONAL5}, // no convert
    {125, SDL_SCANCODE_INTERNATIONAL3}, // yen
    {126, SDL_SCANCODE_KP_COMMA},       // Brazilian keypad point
    {141, SDL_SCANCODE_KP_EQUALS},
    {144, SDL_SCANCODE_AUDIOPREV},
    // Unknown to SDL: keys of the old NEC and Toshiba keyboards.
    {145, SDL_SCANCODE_UNKNOWN}, // at
    {146, SDL_SCANCODE_UNKNOWN}, // colon
    {147, SDL_SCANCODE_UNKNOWN}, // underline
    {148, SDL_SCANCODE_LANG5},   // kanji (zenkaku/hankaku)
    {149, SDL_SCANCODE_UNKNOWN}, // stop
    {150, SDL_SCANCODE_UNKNOWN}, // AX
    {151, SDL_SCANCODE_UNKNOWN}, // unlabeled
    {153, SDL_SCANCODE_AUDIONEXT},
    // Extended keys: 128 + the base key's code.
    {156, SDL_SCANCODE_KP_ENTER},
    {157, SDL_SCANCODE_RCTRL},
    {160, SDL_SCANCODE_MUTE},
    {161, SDL_SCANCODE_CALCULATOR},
    {162, SDL_SCANCODE_AUDIOPLAY},
    {164, SDL_SCANCODE_AUDIOSTOP},
    {174, SDL_SCANCODE_VOLUMEDOWN},
    {176, SDL_SCANCODE_VOLUMEUP},
    {178, SDL_SCANCODE_AC_HOME},
    {179, SDL_SCANCODE_UNKNOWN}, // NEC keypad comma (the Brazilian one has SDL's)
    {181, SDL_SCANCODE_KP_DIVIDE},
    {183, SDL_SCANCODE_PRINTSCREEN},
    {184, SDL_SCANCODE_RALT},
    {197, SDL_SCANCODE_PAUSE},
    {199, SDL_SCANCODE_HOME},
    {200, SDL_SCANCODE_UP},
    {201, SDL_SCANCODE_PAGEUP},
    {203, SDL_SCANCODE_LEFT},
    {205, SDL_SCANCODE_RIGHT},
    {207, SDL_SCANCODE_END},
    {208, SDL_SCANCODE_DOWN},
    {209, SDL_SCANCODE_PAGEDOWN},
    {210, SDL_SCANCODE_INSERT},
    {211, SDL_SCANCODE_DELETE},
    {219, SDL_SCANCODE_LGUI},
    {220, SDL_SCANCODE_RGUI},
    {221, SDL_SCANCODE_APPLICATION},
    {222, SDL_SCANCODE_POWER},
    {223, SDL_SCANCODE_SLEEP},
    {227, SDL_SCANCODE_UNKNOWN}, // wake
    {229, SDL_SCANCODE_AC_SEARCH},
    {230, SDL_SCANCODE_AC_BOOKMARKS},
    {231, SDL_SCANCODE_AC_REFRESH},
    {232, SDL_SCANCODE_STOP}, // Linux reports the browser's stop key as the keyboard's stop
    {233, SDL_SCANCODE_AC_FORWARD},
    {234, SDL_SCANCODE_AC_BACK},
    {235, SDL_SCANCODE_COMPUTER},
    {236, SDL_SCANCODE_MAIL},
    {237, SDL_SCANCODE_MEDIASELECT},
};

// Both arrays are value-initialised, so a slot that no entry fills reads 0, meaning no key.
struct Lookup
{
    // Indexed by SDL scan code; gives the input layer's code.
    std::array<uint8_t, SDL_NUM_SCANCODES> fromSdl{};
    // Indexed by the input layer's code; 256 slots cover every value a uint8_t scanCode can take.
    std::array<int32_t, 256> toSdl{};
};

const Lookup& GetLookup()
{
    // A function-local static, built on the first call; C++ runs this initialiser once even when
    // several threads reach the first call together.
    static const Lookup lookup = []
    {
        Lookup made;
        for (const SdlKeyPair& key : kKeys)
        {
            made.toSdl[key.scanCode] = key.sdlScanCode;
            // Keys SDL does not know get only a forward slot, so SDL_SCANCODE_UNKNOWN never maps
            // back to one of them.
            if (key.sdlScanCode != SDL_SCANCODE_UNKNOWN) made.fromSdl[size_t(key.sdlScanCode)] = key.scanCode;
        }
        return made;
    }();
    return lookup;
}

} // namespace

std::span<const SdlKeyPair> SdlKeyTable()
{
    // The span views the static table, so it stays valid for as long as the program runs.
    return kKeys;
}

uint8_t ScanCodeFromSdl(int32_t sdlScanCode)
{
    // 0 is SDL_SCANCODE_UNKNOWN, and a code at or past SDL_NUM_SCANCODES would index past fromSdl,
    // so both give 0 without a lookup. Example: SDL_SCANCODE_KP_ENTER gives 156; an SDL code that
    // no entry lists gives the array's 0.
    if (sdlScanCode <= 0 || sdlScanCode >= SDL_NUM_SCANCODES) return 0;
    return GetLookup().fromSdl[size_t(sdlScanCode)];
}

int32_t SdlScanCodeFrom(uint32_t scanCode)
{
    // A code of 256 or more would index past toSdl. Inside the range, 232 gives SDL_SCANCODE_STOP,
    // while 145 gives SDL_SCANCODE_UNKNOWN because its entry has no SDL code.
    return scanCode < 256 ? GetLookup().toSdl[scanCode] : SDL_SCANCODE_UNKNOWN;
}

} // namespace input
