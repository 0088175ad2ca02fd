/*
 * Returns the single settings object, which is allocated once and never destroyed.
 */
#include "engine/app/program/krAppSettings.h"

krAppSettings& krAppSettings::Global()
{
    static krAppSettings& settings = *new krAppSettings;
    return settings;
}
