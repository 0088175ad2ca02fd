#pragma once
// What the level data means beyond its fields, in one place for the reader that
// checks a file and the build that turns it into the world.
#include "engine/core/base/krString.h"
#include "engine/core/math/krBox.h"
#include "engine/core/math/krMatrix.h"
#include "game/level/krLevelData.h"

#include <cstdint>
#include <vector>

// A texture flagged as in the file carries pixel data only when exactly one
// two-dimensional texture is made from it; any other flagged texture leaves its
// slot empty and has none.
bool krLevelTextureCarriesPixels(const krLevelTexture& texture);
// The levels the device gives the description (all of the chain for 0); -1 when
// no texture can be made from it: a format without bytes, a size below 1 or
// above 16384, more levels than the chain has.
int32_t krLevelTextureLevelCount(const krTextureDesc& desc);
// The bytes of one level as the graphics layer lays it out, over the size
// halved per level (integer halving, as the level data is locked).
int64_t krLevelTextureLevelBytes(const krTextureDesc& desc, int32_t level);

// The mesh box carried through the node's transform: the moved centre and the
// extents of the rotated box along the axes (w 0).
krBox krLevelNodeBox(const krBox& meshBox, const krMatrix34& transform);

enum class krLevelRouteCheck
{
    Accepted,
    TooShort, // fewer than 3 nodes
    Broken,   // a node outside the decoration net (or beyond 10000)
};
krLevelRouteCheck krCheckLevelRoute(const krLevelRoute& route, int32_t decoNodeCount);
// The one-character name: 'A' + letter.
krString krLevelRouteName(int32_t letter);

enum class krLevelMarkerKind
{
    Sound,     // name starts with "SOUND", any case
    TramTrack, // "TRAM"
    Marker,
};
krLevelMarkerKind krLevelMarkerKindOf(const krString& name);
// A sound marker's ambient name: the marker name without its first 6 characters.
krString krLevelAmbientName(const krString& markerName);
// An ambient name goes into a file pattern: a folder separator, ".." or a
// wildcard would reach other files.
bool krIsSafeAmbientName(const krString& name);
