#include "engine/app/commands/krAppSettings.h"

#include "engine/core/base/krAssert.h"

krAppSettings& krAppSettings::Global()
{
    KR_ASSERT_MAIN_THREAD();
    static krAppSettings& settings = *new krAppSettings;
    return settings;
}
