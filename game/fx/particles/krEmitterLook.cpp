/*
 * Reads the look settings shared by pool emitters from an emitter's child elements, and draws
 * lifetimes from a TTL range held within fixed bounds.
 */
#include "game/fx/particles/krEmitterLook.h"

#include "engine/core/base/krString.h"
#include "engine/core/math/krRandom.h"
#include "game/fx/core/krEffectFileNumbers.h"

#include <algorithm>

// Every attribute is checked against every field name, so an attribute that matches no field is
// skipped and a repeated attribute is read each time it appears.
void ReadEmitterFloats(const char** attributes, std::initializer_list<std::pair<const char*, float*>> fields)
{
    for (; attributes[0]; attributes += 2)
        for (const auto& [name, field] : fields)
            if (StrEqualNoCase(attributes[0], name)) ReadEffectFloat(attributes[1], *field);
}

bool krEmitterLook::ReadChild(const char* name, const char** attributes)
{
    // Gravity reads only x, y and z, so its fourth element keeps its initial value.
    if (StrEqualNoCase(name, "Size"))
        ReadEmitterFloats(attributes, {{"x", &size[0]}, {"y", &size[1]}});
    else if (StrEqualNoCase(name, "Gravity"))
        ReadEmitterFloats(attributes, {{"x", &gravity[0]}, {"y", &gravity[1]}, {"z", &gravity[2]}});
    else if (StrEqualNoCase(name, "Color0") || StrEqualNoCase(name, "Color1"))
    {
        // Color0 and Color1 share one branch, and the name picks which array the r, g, b and a
        // attributes fill.
        float* c = StrEqualNoCase(name, "Color0") ? colour0 : colour1;
        ReadEmitterFloats(attributes, {{"r", &c[0]}, {"g", &c[1]}, {"b", &c[2]}, {"a", &c[3]}});
    }
    else if (StrEqualNoCase(name, "Roll"))
        ReadEmitterFloats(attributes, {{"Start0", &rollStart[0]},
                                       {"Start1", &rollStart[1]},
                                       {"Speed0", &rollSpeed[0]},
                                       {"Speed1", &rollSpeed[1]}});
    else if (StrEqualNoCase(name, "Grow"))
        ReadEmitterFloats(attributes, {{"Start0", &growStart[0]},
                                       {"Start1", &growStart[1]},
                                       {"Speed0", &growSpeed[0]},
                                       {"Speed1", &growSpeed[1]}});
    else if (StrEqualNoCase(name, "TTL"))
        ReadEmitterFloats(attributes, {{"Min", &lifetime[0]}, {"Max", &lifetime[1]}});
    else
        return false;
    return true;
}

float DrawEmitterLifetime(const float range[2])
{
    // Example: a draw of 3 stays 3, a draw of -0.5 reads 0, and a draw of 2e6 reads 1e6.
    const float seconds = RandomFloat(range[0], range[1]);
    // NaN fails the test and reads 0.
    return seconds > 0.0f ? std::min(seconds, 1e6f) : 0.0f;
}
