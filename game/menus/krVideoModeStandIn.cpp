#include "game/menus/krVideoModeStandIn.h"

#include "engine/core/config/krVariables.h"
#include "engine/runtime/krEngine.h"
#include "game/base/video/krVideoMode.h"

void ApplyVideoMode()
{
    krEngine& engine = krEngine::Global();
    const krProperty& mode = krVariables.Get(u"VideoMode");
    // The renderer's option listener makes the variable, empty, where none
    // was set: empty means the desktop here too.
    const krString text =
        mode.IsPresent() && !mode.GetValue().IsEmpty() ? mode.GetValue() : krString(u"desktop");
    if (krVideo* video = engine.GetVideo())
    {
        const krVideoModeSize size = ParseVideoMode(text, video);
        const int32_t dimensions[2] = {size.width, size.height};
        video->CreateRenderer(engine.GetWindow(), dimensions, 1);
    }
    engine.RestartFrameTimer();
}
