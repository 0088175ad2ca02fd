#pragma once
// What the device's texture caches hold: the storage shared by the handles of
// one texture, or the shared record of an animation. It carries the id and the
// key it is filed under, and hands out new objects on itself.
#include "engine/core/base/krString.h"

#include <cstdint>

class krTexture;

class krTextureImplementation
{
public:
    krTextureImplementation() = default;
    krTextureImplementation(const krTextureImplementation&) = delete;
    krTextureImplementation& operator=(const krTextureImplementation&) = delete;
    virtual ~krTextureImplementation() = default;

    // A new object on this texture for another owner.
    virtual krTexture* CreateInterface() = 0;
    // The device is going: the texture lets go of what the device made and
    // no longer calls it; its owners may still delete it later.
    virtual void ForgetVideo() = 0;

    uint32_t Id = 0;   // 0: not filed by id
    krString CacheKey; // the resolved path it was read from; empty otherwise
};
