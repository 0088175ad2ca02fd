#pragma once
// Textures whose level 0 comes from memory rather than from a file: font pages
// and movie frames.
#include "engine/core/base/krString.h"
#include "engine/video/krTextureDesc.h"

#include <cstdint>

class krTexture;
class krVideo;

// A named 2D texture of the description (AllocWidth x AllocHeight texels) made
// by the device, with level 0 copied from rows `pitch` bytes apart in the
// description's format (bytes null: left as made). Null when the device cannot
// make it at its full allocated size.
krTexture* CreateFilledTexture(krVideo* video, const krTextureDesc& desc, const krString& name,
                               const uint8_t* bytes, int32_t pitch);
// Replaces level 0 from rows in the format `formatCode`, which may differ from
// the texture's own; false when the level cannot be written.
bool RefillTexture(krTexture& texture, int32_t formatCode, const uint8_t* bytes, int32_t pitch);
