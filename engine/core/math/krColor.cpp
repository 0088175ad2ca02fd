/*
 * Packs a krColor into ARGB with saturating channels, and blends it toward a comma-separated
 * colour read from a krString.
 */
#include "engine/core/math/krColor.h"

#include "engine/core/base/krString.h"

namespace
{

uint32_t ChannelByte(float channel)
{
    // Written so that NaN also lands on 0.
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    // The cast truncates: 0.999 gives 254, so only values at 1 or above reach 255.
    return static_cast<uint32_t>(channel * 255.0f);
}

} // namespace

uint32_t krColor::ToARGB() const
{
    return ChannelByte(a) << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}

void krColor::BlendFromString(const krString& text, float factor)
{
    // Written so that NaN also means "no change".
    const float f = !(factor > 0.0f) ? 0.0f : factor < 1.0f ? factor : 1.0f;
    float* const channels[4] = {&r, &g, &b, &a};
    int32_t start = 0;
    for (int i = 0; i < 4; ++i)
    {
        if (i > 0)
        {
            // Each later number starts just after the next comma. When no comma is found, the
            // remaining channels keep their values.
            const int32_t comma = text.FindChar(u',', 1, start);
            if (comma >= text.Length()) return;
            start = comma + 1;
        }
        float& channel = *channels[i];
        // Linear blend: with f 0.5, r 0 and a text starting "1," r becomes 0.5.
        channel = channel + (text.ToFloat({start, 0}) - channel) * f;
    }
}
