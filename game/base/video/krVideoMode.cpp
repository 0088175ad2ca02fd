/*
 * Turns the video-mode option's text into a picture size, taking the named modes from the video
 * device or the settings table and otherwise reading the digits around the "x".
 */
#include "game/base/video/krVideoMode.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/video/krVideo.h"

krVideoModeSize ParseVideoMode(const krString& text, const krVideo* video, const krPropertyTable& settings)
{
    if (text.EqualsW(u"desktop"))
        return video ? krVideoModeSize{video->DesktopWidth, video->DesktopHeight} : krVideoModeSize{};
    if (text.EqualsW(u"window")) return {settings.Get(u"ResX").GetInt(0), settings.Get(u"ResY").GetInt(0)};
    krVideoModeSize size;
    size.width = text.ToInt();
    const int32_t x = text.FindChar(u'x');
    // For "1280x720@60", x is 4 and the "@" is at 9, so the height is read from the three units
    // "720".
    if (x < text.Length())
    {
        const int32_t at = text.FindChar(u'@', 1, x + 1);
        size.height = text.Substring({x + 1, at - x - 1}).ToInt();
    }
    return size;
}
