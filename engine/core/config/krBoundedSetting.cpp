/*
 * Reads number settings from a property table and sends any value outside its bounds back to a
 * fallback, with one console line saying so.
 */
#include "engine/core/config/krBoundedSetting.h"

#include "engine/core/console/krConsoleHub.h"

#include <cmath>

float krReadBoundedSetting(krPropertyTable& table, const char16_t* name, float fallback, float low,
                           float high)
{
    const krProperty& setting = table.Get(name);
    if (!setting.IsPresent()) return fallback;
    const float value = setting.GetFloat(fallback);
    if (krIsWithinBounds(value, low, high)) return value;
    krRefuseSetting(table, krString(name), low, high, fallback);
    return fallback;
}

int32_t krReadBoundedCount(krPropertyTable& table, const char16_t* name, int32_t fallback, int32_t low,
                           int32_t high)
{
    // The bounds are checked on the float and the result is then truncated toward zero: with
    // bounds 0 to 5, the text 3.7 passes and gives 3.
    return int32_t(krReadBoundedSetting(table, name, float(fallback), float(low), float(high)));
}

bool krIsWithinBounds(float value, float low, float high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

void krRefuseSetting(krPropertyTable& table, const krString& name, float low, float high, float kept)
{
    // The refused text is read again by name for the message; Set without force tells listeners
    // only when the stored text differs.
    const krString refused = table.GetByName(name).GetValue();
    const krString keptText = krString::Format(u"%g", double(kept));
    krConsoleHub::Printf("^1%ls %ls is out of range (%g to %g); it is set back to %ls", name, refused,
                         double(low), double(high), keptText);
    table.Set(name, keptText);
}
