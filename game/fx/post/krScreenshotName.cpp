/*
 * Builds screenshot names as "Shot" plus the number zero-padded to four digits. It finds the first
 * number from 1 whose name the given check reports as absent.
 */
#include "game/fx/post/krScreenshotName.h"

krString ScreenshotName(int32_t number)
{
    // E.g. 7 gives Shot0007.png and 12345 gives Shot12345.png.
    const char16_t* prefix = number < 10 ? u"000" : number < 100 ? u"00" : number < 1000 ? u"0" : u"";
    return krString::Format(u"Shot%ls%d.png", krString(prefix), number);
}

krString FirstFreeScreenshotName(const std::function<bool(const krString&)>& exists)
{
    for (int32_t number = 1; number <= kMaxScreenshotNumber; ++number)
    {
        krString name = ScreenshotName(number);
        if (!exists(name)) return name;
    }
    return krString();
}
