/*
 * Turns the engine's property table into a krDrivingOptions value and keeps it in the reader,
 * which parses again only when it is handed another table or when the table's change count has
 * moved since the last read.
 */
#include "game/car/state/input/krDrivingOptions.h"

#include "engine/core/config/krPropertyTable.h"

namespace
{
constexpr int32_t kDefaultCameraModes = 3;

bool DeviceHasOwnDeadZone(const krPropertyTable& settings)
{
    const krString& device = settings.Get(u"InputDevice0").GetValue();
    return device.EqualsW(u"Keyboard") || device.EqualsW(u"XBOXController") || device.EqualsW(u"Sixense");
}

krDrivingOptions ReadDrivingOptions(const krPropertyTable& settings)
{
    krDrivingOptions options;
    options.analog = settings.Get(u"AnalogControl").GetInt(0) != 0;
    options.deviceDeadZone = DeviceHasOwnDeadZone(settings);
    // A device with its own dead zone ignores the stored dead zone and sensitivity, so a keyboard
    // gets 0 and 1 whatever the table holds.
    options.deadZone = options.deviceDeadZone ? 0.0f : settings.Get(u"SteeringDeadzone").GetFloat(0.0f);
    options.sensitivity = options.deviceDeadZone ? 1.0f : settings.Get(u"SteeringSensitivity").GetFloat(1.0f);
    const int32_t modes = settings.Get(u"NumCameraModes").GetInt(kDefaultCameraModes);
    // Dividing by 0 or cycling through negative modes helps nobody.
    options.cameraModes = modes > 0 ? modes : kDefaultCameraModes;
    return options;
}
} // namespace

const krDrivingOptions& krDrivingOptionsReader::Get(const krPropertyTable& settings)
{
    const uint32_t changes = settings.GetChangeCount();
    // The first call always reads, even at change count 0, since readFrom_ starts null.
    if (readFrom_ != &settings || changes != readAt_)
    {
        options_ = ReadDrivingOptions(settings);
        readAt_ = changes;
        readFrom_ = &settings;
    }
    return options_;
}
