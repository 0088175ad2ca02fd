/*
 * Builds a default set-up block by writing the default settings block, the tuning name and the
 * default floats and limits straight into the block at the krCarSetupLayout offsets, without going
 * through krCarSetup.
 */
#include "game/menus/krCarSetupRecordStandIn.h"

#include "game/base/wire/krCarSetupFields.h"
#include "game/missions/actions/krCarSettingsBlock.h"

#include <algorithm>

krCarSetupRecord::krCarSetupRecord(uint8_t builderByte)
{
    using namespace krCarSetupLayout;
    const krCarSettingsBlock settings;
    std::copy(settings.bytes.begin(), settings.bytes.end(), block.bytes.begin() + kSettings);
    SetCarSetupTuning(block, krString(u"PC.XML"));
    for (size_t i = 0; i < kTuningFloats; ++i)
    {
        SetCarSetupFloat(block, kFirstTuning + 4 * i, 1.0f);
        SetCarSetupFloat(block, kSecondTuning + 4 * i, 1.0f);
    }
    for (size_t i = 0; i < 4; ++i)
        SetCarSetupFloat(block, kColour + 4 * i, 1.0f);
    block.bytes[kBuilderByte] = builderByte;
    for (size_t i = 0; i < kLimitCount; ++i)
        SetCarSetupInt(block, kLimits + 4 * i, 1000);
}
