/*
 * Applies the view-based image services to graphics-layer surfaces and textures. Surfaces become
 * views over their own bytes, and a surface that is locked is refused before any work. Texture
 * operations walk the levels from the top down, each level built from the one above, and the first
 * failure stops the walk, leaving the levels before it already written.
 */
#include "platform/gfximage/DeviceImage.h"

namespace gfx
{
namespace
{

ImageResult LockedFailure()
{
    return ImageFailure(ImageStatus::InvalidCall, "surface is locked");
}

Surface* LevelOf(const Texture& texture, uint32_t level)
{
    // Null for a level past the end, so callers can test a level before using it.
    return level < texture.GetLevelCount() ? texture.Level(level) : nullptr;
}

} // namespace

ImageView ViewOf(const Surface& surface)
{
    // A surface with no bytes gives a view with a null pointer.
    return {surface.Width(), surface.Height(), surface.GetFormat(), surface.Pitch(),
            surface.ByteSize() ? surface.Bytes() : nullptr};
}

MutableImageView MutableViewOf(Surface& surface)
{
    return {surface.Width(), surface.Height(), surface.GetFormat(), surface.Pitch(),
            surface.ByteSize() ? surface.Bytes() : nullptr};
}

ImageResult LoadSurfaceFromMemory(Surface& target, const Rect* targetRect, const ImageView& source,
                                  const Rect* sourceRect, uint32_t filter, uint32_t colorKey)
{
    if (target.IsLocked()) return LockedFailure();
    return LoadSurfaceFromMemory(MutableViewOf(target), targetRect, source, sourceRect, filter, colorKey);
}

ImageResult SaveSurfaceToMemory(std::vector<uint8_t>& file, ImageFileType type, const Surface& source,
                                const Rect* rect)
{
    if (source.IsLocked()) return LockedFailure();
    return SaveSurfaceToMemory(file, type, ViewOf(source), rect);
}

ImageResult FilterTexture(Texture& texture, uint32_t sourceLevel, uint32_t filter)
{
    if (!LevelOf(texture, sourceLevel))
        return ImageFailure(ImageStatus::InvalidCall, "texture has no such level");
    // Default is resolved once here, so every level uses the same filter.
    const uint32_t levelFilter = filter == ImageFilter::Default ? ImageFilter::Box : filter;
    // Order matters: each level reads the level above after it has been rebuilt. If sourceLevel is
    // the last level, nothing runs and the call succeeds.
    for (uint32_t level = sourceLevel + 1; level < texture.GetLevelCount(); ++level)
    {
        ImageResult result = LoadSurfaceFromMemory(
            *texture.Level(level), nullptr, ViewOf(*texture.Level(level - 1)), nullptr, levelFilter, 0);
        if (!result) return result;
    }
    return {};
}

ImageResult LoadTextureFromImage(Texture& texture, const DecodedImage& image, uint32_t filter,
                                 uint32_t mipFilter)
{
    if (image.levels.empty() || !LevelOf(texture, 0))
        return ImageFailure(ImageStatus::InvalidCall, "nothing to load");
    uint32_t level = 0;
    // Loads only as many levels as both sides have.
    for (; level < texture.GetLevelCount() && level < image.levels.size(); ++level)
    {
        ImageResult result = LoadSurfaceFromMemory(*texture.Level(level), nullptr, image.levels[level].View(),
                                                   nullptr, filter, 0);
        if (!result) return result;
    }
    // Rebuilds the rest from the last level loaded: a one-level file into a 9-level texture loads
    // level 0, then filters levels 1 to 8.
    return FilterTexture(texture, level - 1, mipFilter);
}

ImageResult ComputeNormalMap(Texture& target, const Texture& source, uint32_t flags, uint32_t channel,
                             float amplitude)
{
    Surface* to = LevelOf(target, 0);
    const Surface* from = LevelOf(source, 0);
    if (!to || !from) return ImageFailure(ImageStatus::InvalidCall, "texture without levels");
    // Only the target surface is checked for a lock here.
    if (to->IsLocked()) return LockedFailure();
    ImageResult result = ComputeNormalMap(MutableViewOf(*to), ViewOf(*from), flags, channel, amplitude);
    // The target's further levels are rebuilt with Box only after the top level succeeds.
    return result ? FilterTexture(target, 0, ImageFilter::Box) : result;
}

} // namespace gfx
