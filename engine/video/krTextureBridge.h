#pragma once
// The few texture operations that fonts and movies need, in one place so that
// they can follow the device's textures as those grow. A texture made here keeps
// its level-0 bytes itself and, when the device is open, a copy on the device.
#include "engine/core/base/krString.h"
#include "engine/video/krTextureDesc.h"

#include <cstdint>

class krTexture;
class krVideo;

namespace krTextureBridge
{

// Engine format codes the bridge takes: A8R8G8B8 words and DXT3 blocks.
constexpr int32_t kFormatArgb = 0;
constexpr int32_t kFormatDxt3 = 5;

// Another counted reference on the texture (null stays null).
krTexture* CloneHandle(krTexture* texture);
// The image width of a texture made here or by the device; 0 when unknown.
float GetImageWidth(krTexture* texture);
// A named 2D texture of the description (AllocWidth x AllocHeight texels) with
// level 0 copied from rows `pitch` bytes apart in the description's format;
// null for a format other than 0 or 5 or a size the device cannot hold.
krTexture* CreateFilled(krVideo* video, const krTextureDesc& desc, const krString& name, const uint8_t* bytes,
                        int32_t pitch);
// Replaces level 0 of an A8R8G8B8 texture made here; false for any other.
bool Refill(krTexture* texture, const uint8_t* bytes, int32_t pitch);
// Spreads an A8R8G8B8 texture made here over the whole back buffer, filtered,
// and presents it; false when the device is not open.
bool ShowOnBackBuffer(krVideo* video, krTexture* texture);

} // namespace krTextureBridge
