#include "engine/core/krColor.h"

namespace
{

uint32_t ChannelByte(float channel)
{
    // Written so that NaN also lands on 0.
    if (!(channel > 0.0f)) return 0;
    if (channel >= 1.0f) return 255;
    return static_cast<uint32_t>(channel * 255.0f);
}

} // namespace

uint32_t krColor::ToARGB() const
{
    return ChannelByte(a) << 24 | ChannelByte(r) << 16 | ChannelByte(g) << 8 | ChannelByte(b);
}
