#include "game/menus/krMenuKeysStandIn.h"

#include "engine/core/base/krString.h"
#include "engine/menu/krMenuFunc.h"
#include "game/missions/actions/krPlayMusic.h"

std::array<krMenuKeyStandIn, kMenuKeyCount>& MenuKeys()
{
    // Never destroyed: the registry may be asked during static destruction.
    static auto& keys = *new std::array<krMenuKeyStandIn, kMenuKeyCount>;
    return keys;
}

void RegisterMenuKeys()
{
    // The static's initialiser runs once, so repeated calls register nothing new; the names run
    // from MenuKeys[0] to MenuKeys[39].
    static const bool registered = []
    {
        for (int i = 0; i < kMenuKeyCount; ++i)
            RegisterMenuFuncAs(new krKeyControl(MenuKeys()[size_t(i)]),
                               krString::Format(u"%ls[%d]", u"MenuKeys", i));
        return true;
    }();
    (void)registered;
}

krTrackKeyBindings& TrackKeys()
{
    static krTrackKeyBindings keys;
    return keys;
}

void RegisterTrackKeys()
{
    // The callbacks look TrackKeys up on each call, so presses a test sets later are seen.
    krPlayMusic::trackKeys.previousPressed = [] { return TrackKeys().previous.WasPressed(); };
    krPlayMusic::trackKeys.nextPressed = [] { return TrackKeys().next.WasPressed(); };
}
