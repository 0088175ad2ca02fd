#include "engine/app/console/krDebugConsoleLine.h"

#include "engine/app/console/krFileConsoleCodes.h"
#include "platform/os/TextCodec.h"

namespace
{

constexpr int kNormalColour = 7;

// 0..7 for "^0".."^7" and "^a".."^h" (black, red, green, yellow, blue, cyan,
// magenta, white); -1 for codes that select nothing.
int ColourIndex(char16_t code)
{
    if (code >= u'0' && code <= u'7') return code - u'0';
    if (code >= u'a' && code <= u'h') return code - u'a';
    return -1;
}

bool IsControl(char16_t c)
{
    return (c < 0x20 && c != u'\t' && c != u'\n') || (c >= 0x7F && c <= 0x9F);
}

} // namespace

std::string BuildDebugConsoleLine(const krString& text, bool colours)
{
    std::u16string line;
    int colour = kNormalColour;
    auto select = [&](int index)
    {
        colour = index;
        // White is the console's normal colour: the terminal's own.
        line += index == kNormalColour ? std::u16string(u"\x1b[0m")
                                       : u"\x1b[3" + std::u16string(1, char16_t(u'0' + index)) + u"m";
    };
    WalkColourCodes(
        text.View(), [&](char16_t c) { line += IsControl(c) ? u'?' : c; },
        [&](char16_t code)
        {
            const int index = ColourIndex(code);
            if (colours && index >= 0) select(index);
        });
    if (colour != kNormalColour) select(kNormalColour);
    line += u'\n';
    return os::Utf16ToUtf8(line);
}
