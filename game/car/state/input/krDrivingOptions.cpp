#include "game/car/state/input/krDrivingOptions.h"

#include "engine/core/config/krVariables.h"

namespace
{
constexpr int32_t kDefaultCameraModes = 3;

bool DeviceHasOwnDeadZone()
{
    const krString& device = krVariables.Get(u"InputDevice0").GetValue();
    return device.EqualsW(u"Keyboard") || device.EqualsW(u"XBOXController") || device.EqualsW(u"Sixense");
}

krDrivingOptions ReadDrivingOptions()
{
    krDrivingOptions options;
    options.analog = krVariables.Get(u"AnalogControl").GetInt(0) != 0;
    options.deviceDeadZone = DeviceHasOwnDeadZone();
    options.deadZone = options.deviceDeadZone ? 0.0f : krVariables.Get(u"SteeringDeadzone").GetFloat(0.0f);
    options.sensitivity =
        options.deviceDeadZone ? 1.0f : krVariables.Get(u"SteeringSensitivity").GetFloat(1.0f);
    const int32_t modes = krVariables.Get(u"NumCameraModes").GetInt(kDefaultCameraModes);
    // Dividing by 0 or cycling through negative modes helps nobody.
    options.cameraModes = modes > 0 ? modes : kDefaultCameraModes;
    return options;
}
} // namespace

const krDrivingOptions& krDrivingOptionsReader::Get()
{
    const uint32_t changes = krVariables.GetChangeCount();
    if (!read_ || changes != readAt_)
    {
        options_ = ReadDrivingOptions();
        readAt_ = changes;
        read_ = true;
    }
    return options_;
}
