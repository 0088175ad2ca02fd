#include "engine/app/commands/krAppSettings.h"

#include "engine/core/base/krAssert.h"
#include "engine/menu/krMenuStack.h"

namespace
{
krMenu* CurrentAppMenu()
{
    return krAppSettings::Global().currentMenu.get();
}

krAppSettings& MakeAppSettings()
{
    auto& settings = *new krAppSettings;
    // The menu system's global menu is the one createmenu made.
    SetGlobalMenuSource(&CurrentAppMenu);
    return settings;
}
} // namespace

krAppSettings& krAppSettings::Global()
{
    KR_ASSERT_MAIN_THREAD();
    static krAppSettings& settings = MakeAppSettings();
    return settings;
}
