/*
 * Holds the shared rules for the reader and the world build. They decide which textures carry
 * pixels and how their levels are counted and sized. They also move a mesh box with a node's
 * transform and judge routes, marker names and ambient names. Each function works only on its
 * arguments and keeps no state.
 */
#include "game/level/krLevelRules.h"

#include "engine/video/D3D9Formats.h"
#include "platform/gfx/FormatInfo.h"

#include <algorithm>
#include <cmath>

bool krLevelTextureCarriesPixels(const krLevelTexture& texture)
{
    // Only the first description's kind is looked at, and only when there is exactly one
    // description.
    return texture.inFile != 0 && texture.descs.size() == 1 && texture.descs[0].desc.Kind == 0;
}

namespace
{

// Beyond what any device makes, and small enough that no level size overflows.
constexpr int32_t kMaxExtent = 16384;

} // namespace

int32_t krLevelTextureLevelCount(const krTextureDesc& desc)
{
    const gfx::Format format = ToD3DFormat(desc.Format);
    // The allocated size, not Width and Height, is what is bounded and what the chain is built
    // from.
    if (!gfx::HasStorage(format) || desc.AllocWidth < 1 || desc.AllocHeight < 1 || desc.AllocWidth > kMaxExtent ||
        desc.AllocHeight > kMaxExtent || desc.Levels < 0)
        return -1;
    const int32_t chain = int32_t(gfx::FullMipCount(uint32_t(desc.AllocWidth), uint32_t(desc.AllocHeight)));
    if (desc.Levels > chain) return -1;
    // Zero means the full chain; otherwise the stored count, already known to fit within it.
    return desc.Levels == 0 ? chain : desc.Levels;
}

int64_t krLevelTextureLevelBytes(const krTextureDesc& desc, int32_t level)
{
    // Clamped so the shift stays within 0 to 31; at level 3 an allocation 256 wide becomes 32
    // wide.
    const int32_t shift = std::clamp(level, 0, 31);
    return int64_t(gfx::LevelByteSize(ToD3DFormat(desc.Format), uint32_t(desc.AllocWidth >> shift),
                                      uint32_t(desc.AllocHeight >> shift)));
}

krBox krLevelNodeBox(const krBox& meshBox, const krMatrix34& transform)
{
    krBox box;
    box.center = transform.TransformPoint(meshBox.center);
    box.center.w = 0.0f;
    const krVertex& e = meshBox.halfExtents;
    float* extents[3] = {&box.halfExtents.x, &box.halfExtents.y, &box.halfExtents.z};
    for (int r = 0; r < 3; ++r)
    {
        // Each output extent sums the absolute row entries times the input extents: with extents
        // (1, 2, 3) and row (0, -1, 0), the x extent is 2.
        const float* row = transform.m[r];
        *extents[r] = std::fabs(row[0] * e.x) + std::fabs(row[1] * e.y) + std::fabs(row[2] * e.z);
    }
    box.halfExtents.w = 0.0f;
    return box;
}

krLevelRouteCheck krCheckLevelRoute(const krLevelRoute& route, int32_t decoNodeCount)
{
    if (route.nodes.size() < 3) return krLevelRouteCheck::TooShort;
    // Node 10000 is the last index that can pass, and only in a net of more than 10000 nodes.
    const int32_t end = std::min(decoNodeCount, 10001);
    for (int32_t node : route.nodes)
        if (node < 0 || node >= end) return krLevelRouteCheck::Broken;
    return krLevelRouteCheck::Accepted;
}

krString krLevelRouteName(int32_t letter)
{
    const char16_t name[2] = {char16_t(65 + letter), u'\0'};
    return krString(std::u16string_view(name, 1));
}

krLevelMarkerKind krLevelMarkerKindOf(const krString& name)
{
    // SOUND is tested before TRAM, so a name matching both counts as a sound marker.
    if (name.StartsWithW(u"SOUND")) return krLevelMarkerKind::Sound;
    if (name.StartsWithW(u"TRAM")) return krLevelMarkerKind::TramTrack;
    return krLevelMarkerKind::Marker;
}

krString krLevelAmbientName(const krString& markerName)
{
    // Names of 6 characters or fewer give an empty string.
    return markerName.Length() > 6 ? markerName.SubstringFrom(6) : krString();
}

bool krIsSafeAmbientName(const krString& name)
{
    const std::u16string_view text = name.View();
    // Any "..", even inside a longer name, is refused.
    if (text.find(u"..") != std::u16string_view::npos) return false;
    return text.find_first_of(u"\\/:*?") == std::u16string_view::npos;
}
