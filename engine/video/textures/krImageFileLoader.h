#pragma once
// Ordinary image files (JPG, PNG, BMP, GIF, TIF, DDS, TGA), read through the
// engine's file systems, so also from archives. The texture keeps the image's
// own size and gets a full mip chain.
#include "engine/video/textures/krTextureLoader.h"

class krImageFileLoader : public krTextureLoader
{
public:
    krImageFileLoader();

    // An image that cannot be decoded prints one line and gives nothing.
    krTexture* Load(const krString& path, uint32_t id, krVideo& video) override;
};
