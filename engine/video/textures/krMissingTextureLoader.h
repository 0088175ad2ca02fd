#pragma once
// The placeholder for texture files that cannot be found: a 64 x 64 DXT1
// checkerboard of opaque white and transparent black named "MISSING".
#include "engine/video/textures/krTextureLoader.h"

class krMissingTextureLoader : public krTextureLoader
{
public:
    krMissingTextureLoader() : krTextureLoader({krString()}) {}

    // A new placeholder on every call; the name is not used.
    krTexture* Load(const krString& name, uint32_t id, krVideo& video) override;
};
