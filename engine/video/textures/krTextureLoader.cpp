/*
 * Matches a requested name against each loader's extensions, and fills the texture factory's
 * loader list once with two static loaders, the .KRT reader first and then the image reader.
 */
#include "engine/video/textures/krTextureLoader.h"

#include "engine/core/io/krResourceFactory.h"
#include "engine/video/textures/krImageFileLoader.h"
#include "engine/video/textures/krTextureFileLoader.h"

#include <algorithm>

bool krTextureLoader::Accepts(const krString& name) const
{
    // A name is accepted when it ends with any one of the loader's extensions.
    return std::any_of(Extensions.begin(), Extensions.end(),
                       [&](const krString& extension) { return name.EndsWith(extension); });
}

void RegisterTextureLoaders()
{
    // A list that is already filled is left alone, so repeated calls neither add duplicates nor
    // replace loaders placed there before.
    if (!TextureFactory.TextureLoaders.empty()) return;
    // Static locals live until the program ends, so the pointers stored in the factory stay valid.
    static krTextureFileLoader textureFiles;
    static krImageFileLoader images;
    TextureFactory.TextureLoaders = {&textureFiles, &images};
}
