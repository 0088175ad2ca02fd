#pragma once
// The engine's own texture files (".KRT"): 2D and cube textures and flip-book
// animations with every mip level already in the device's pixel formats.
// Everything in a file is checked before anything is made; a file that does
// not hold together prints "<path> is not a valid texture" and gives nothing.
#include "engine/video/textures/krTextureLoader.h"

class krTextureFileLoader : public krTextureLoader
{
public:
    krTextureFileLoader() : krTextureLoader({krString(u".KRT")}) {}

    krTexture* Load(const krString& path, uint32_t id, krVideo& video) override;
    krTexture* LoadOpened(const krString& path, uint32_t id, krVideo& video, krReadStream& stream) override;
};

// The id of frame `frame` of an animation whose first frame has `id`.
uint32_t TextureFrameId(uint32_t id, int32_t frame);
