#pragma once
// A reader of one family of texture files, chosen by how the requested name
// ends (compared without regard to case).
#include "engine/core/io/krFile.h"

#include <cstdint>

class krTexture;
class krVideo;

class krTextureLoader
{
public:
    explicit krTextureLoader(krStringArray extensions) : Extensions(std::move(extensions)) {}
    virtual ~krTextureLoader() = default;

    // path is already resolved; the caller owns the result. Null when the file
    // cannot be read.
    virtual krTexture* Load(const krString& path, uint32_t id, krVideo& video) = 0;
    // The same with the file already open (at any position), so that a caller
    // that looked into it need not open it again.
    virtual krTexture* LoadOpened(const krString& path, uint32_t id, krVideo& video, krReadStream& stream)
    {
        (void)stream;
        return Load(path, id, video);
    }

    bool Accepts(const krString& name) const;

    krStringArray Extensions;
};

// The texture loaders of the program, in the order tried: the .KRT reader,
// then images. Registered once.
void RegisterTextureLoaders();
