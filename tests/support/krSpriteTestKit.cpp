/*
 * Builds a font whose glyphs are blank cells of a texture made on the spot, and turns the sprite
 * renderer's recorded draws back into screen rectangles. RecordedSpriteQuads reads the renderer's
 * vertex buffer at call time, so it sees only what that buffer still holds then.
 */
#include "tests/support/krSpriteTestKit.h"

#include "engine/video/d3d9/D3D9Video.h"
#include "engine/fonts/krFont.h"
#include "engine/video/krTextureFill.h"
#include "engine/sprites/krSpriteRenderer.h"

#include <cstring>

std::shared_ptr<krFont> MakeGridFont(krVideo* video)
{
    constexpr int32_t kSize = 128;
    // 128 × 128 fits all 96 glyphs: 16 cells of 8 pixels fill a row, and 6 rows of 16 pixels take
    // 96 of the 128 lines.
    std::vector<uint32_t> texels(size_t(kSize * kSize), 0);
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            const int32_t cx = x % kGridCell[0], cy = y % kGridCell[1];
            // Pixels with cx 0 or 7, or cy 0 or 15, stay zero and form the transparent frame.
            if (cx > 0 && cx < kGridCell[0] - 1 && cy > 0 && cy < kGridCell[1] - 1)
                texels[size_t(y * kSize + x)] = 0xFFFFFFFF;
        }
    krTextureDesc desc{};
    desc.Width = desc.AllocWidth = kSize;
    desc.Height = desc.AllocHeight = kSize;
    desc.Levels = 1;
    krTexture* page = CreateFilledTexture(video, desc, krString(u"GridFont"),
                                          reinterpret_cast<const uint8_t*>(texels.data()), kSize * 4);
    auto font = std::make_shared<krFont>(kGridCell[1]);
    font->SetName(krString(u"GridFont"));
    font->SetLineSpacing(kGridCell[1]);
    for (char16_t c = 32; c < 128; ++c)
    {
        // For 'A' (65) the index is 33: column 33 % 16 = 1 gives left 8, and row 33 / 16 = 2 gives
        // top 32.
        const float left = float((c - 32) % 16 * kGridCell[0]);
        const float top = float((c - 32) / 16 * kGridCell[1]);
        font->AddGlyph(
            c,
            {page, {left, top, left + float(kGridCell[0]), top + float(kGridCell[1])}, float(kGridCell[0])});
    }
    font->AddPage(page);
    return font;
}

std::vector<SpriteQuad> RecordedSpriteQuads(const D3D9Video& video, krSpriteRenderer& sprites)
{
    std::vector<SpriteQuad> quads;
    krVertexBuffer* buffer = sprites.GetVertexHandle().VertexBuffer.get();
    if (video.GetDevice() == nullptr || buffer == nullptr) return quads;
    for (const gfx::DrawRecord& draw : video.GetDevice()->GetRecorder().Draws())
    {
        // A 32-byte stride is eight floats a vertex, read as position x and y, four colour floats,
        // then u and v.
        if (draw.call != gfx::Call::DrawIndexedPrimitive || draw.state->streams[0].stride != 32) continue;
        float v[4][8];
        // The batch starts at the stream's offset or at the base vertex.
        const gfx::StreamBinding& stream = draw.state->streams[0];
        // An offset of 64 with stride 32 starts the batch two vertices past the base vertex.
        const int32_t first = draw.baseVertex + int32_t(stream.offset / stream.stride);
        // Only the first four vertices are read; v[0] and v[2] are the opposite corners used for
        // the rectangle and the UVs.
        const auto* bytes = static_cast<const uint8_t*>(buffer->Lock({first, 4}, krLockNoOverwrite));
        if (bytes == nullptr) continue;
        std::memcpy(v, bytes, sizeof v);
        buffer->Unlock();
        const gfx::Matrix4& m = draw.state->Transform(gfx::TransformType::World);
        const gfx::Viewport& view = draw.state->viewport;
        const auto screen = [&](const float* p, float out[2])
        {
            const float x = p[0] * m.m[0] + p[1] * m.m[4] + m.m[12];
            const float y = p[0] * m.m[1] + p[1] * m.m[5] + m.m[13];
            // Clip space to pixels with y flipped: x = 0 on a 640-wide viewport at 0 gives 320,
            // and y = 1 gives the viewport's top.
            out[0] = float(view.x) + (x + 1.0f) * 0.5f * float(view.width);
            out[1] = float(view.y) + (1.0f - y) * 0.5f * float(view.height);
        };
        SpriteQuad quad{};
        screen(v[0], quad.rect);
        screen(v[2], quad.rect + 2);
        quad.colour = {v[0][2], v[0][3], v[0][4], v[0][5]};
        quad.uv[0] = v[0][6], quad.uv[1] = v[0][7], quad.uv[2] = v[2][6], quad.uv[3] = v[2][7];
        // Two triangles make a quad, so 10 primitives count as 5 quads.
        quad.quads = draw.primitiveCount / 2;
        quads.push_back(quad);
    }
    return quads;
}
