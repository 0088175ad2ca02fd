#pragma once
// Sprite and text tests: a user font cut from a grid texture made here, and the
// sprite renderer's quads read back from the device's record of its draws.
#include "engine/core/math/krColor.h"

#include <cstdint>
#include <memory>
#include <vector>

class D3D9Video;
class krFont;
class krSpriteRenderer;
class krVideo;

// Characters 32 to 127 in cells of kGridCell[0] x kGridCell[1] pixels, 16 a
// row, each advancing by the cell width; the line spacing is the cell height.
// Every cell is opaque white inside a one-pixel transparent border.
inline constexpr int32_t kGridCell[2] = {8, 16};
std::shared_ptr<krFont> MakeGridFont(krVideo* video);

// One sprite draw's first quad on the screen: its rectangle in pixels (the
// World transform and the viewport applied), colour and texture coordinates.
struct SpriteQuad
{
    float rect[4];
    krColor colour;
    float uv[4]; // of the top-left and bottom-right corners
    uint32_t quads;
};

// The renderer's draws still in the device's record, oldest first.
std::vector<SpriteQuad> RecordedSpriteQuads(const D3D9Video& video, krSpriteRenderer& sprites);
