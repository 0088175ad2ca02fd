#include "game/menus/krVideoModeStandIn.h"

#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"

krVideoModeSize ParseVideoModeText(const krString& text, const krVideo* video)
{
    if (text.EqualsW(u"desktop"))
        return video ? krVideoModeSize{video->DesktopWidth, video->DesktopHeight} : krVideoModeSize{};
    if (text.EqualsW(u"window"))
        return {krVariables.Get(u"ResX").GetInt(0), krVariables.Get(u"ResY").GetInt(0)};
    krVideoModeSize size;
    size.width = text.ToInt();
    const int32_t x = text.FindChar(u'x');
    if (x < text.Length())
    {
        const int32_t at = text.FindChar(u'@', 1, x + 1);
        size.height = text.Substring({x + 1, at - x - 1}).ToInt();
    }
    return size;
}

void ApplyVideoMode()
{
    krEngine& engine = krEngine::Global();
    const krProperty& mode = krVariables.Get(u"VideoMode");
    const krString text = mode.IsPresent() ? mode.GetValue() : krString(u"desktop");
    if (krVideo* video = engine.GetVideo())
    {
        const krVideoModeSize size = ParseVideoModeText(text, video);
        const int32_t dimensions[2] = {size.width, size.height};
        video->CreateRenderer(engine.GetWindow(), dimensions, 1);
    }
    engine.RestartFrameTimer();
}
