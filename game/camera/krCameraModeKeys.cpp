/*
 * Turns a camera mode into a key code: F1's code, looked up once, plus the mode.
 */
#include "game/camera/krCameraModeKeys.h"

#include "engine/core/base/krString.h"
#include "engine/devices/input/krKeyNames.h"

int32_t CameraModeKey(int32_t mode)
{
    static const int32_t first = []
    {
        const auto found = KeyNameTable().find(krString(u"KRK_F1"));
        // No F1 entry gives base 0.
        return found == KeyNameTable().end() ? 0 : found->second;
    }();
    return first + mode;
}
