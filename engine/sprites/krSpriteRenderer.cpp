/*
 * Draws sprites by filling quads into two dynamic ring buffers, one vertex and one index buffer,
 * and drawing each batch as an indexed triangle list. Every draw follows the same order: OpenBatch
 * locks room for its quads, AddQuad (or DrawEllipse's own loop) writes vertices and indices, and
 * FlushBatch unlocks, advances the ring positions and issues the draw. FlushBatch rebuilds the
 * world matrix from the transform, the mapped half size, the clip offset and the draw offset only
 * when one of them changes. It also writes the renderer's own "World" and "Tex0" entries only when
 * they differ from what it set last. The constructor registers the renderer as the live one that
 * GetSpriteAlphaShader reads.
 */
#include "engine/sprites/krSpriteRenderer.h"

#include "engine/core/config/krPropertyTable.h"
#include "engine/core/console/krConsoleHub.h"
#include "engine/core/math/krTruncate.h"
#include "engine/video/krTexture.h"
#include "engine/video/krTextureFill.h"
#include "engine/video/krVertexElement.h"
#include "engine/video/krVideo.h"
#include "engine/video/shaders/krShader.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace
{
// Matches the 32-byte krSpriteVertex checked by the static_assert below: two position floats, four
// colour floats and two texture floats.
constexpr int32_t kVertexBytes = 32;
constexpr int32_t kWhiteSize = 8;
// Each ellipse quad covers two 22.5-degree steps, so eight quads close the full circle.
constexpr int32_t kEllipseQuads = 8;
constexpr int32_t kFormatA8R8G8B8 = 0;

const char16_t* const kShaderFiles[] = {u"krSprite_Solid.KRS", u"krSprite_Alpha.KRS",
                                        u"krSprite_Alpha_Premultiplied.KRS", u"krSprite_Add.KRS",
                                        u"krSprite_Add_Alpha.KRS"};

// The renderer whose alpha shader the engine's overlays draw with.
krSpriteRenderer*& Current()
{
    // Set by the constructor only when a video device exists, and cleared by the destructor only
    // if it still points at that renderer.
    static krSpriteRenderer* current = nullptr;
    return current;
}

// a * b for three-by-four affine matrices (b applied first).
std::array<float, 12> Multiply(const std::array<float, 12>& a, const std::array<float, 12>& b)
{
    std::array<float, 12> out{};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 4; ++column)
        {
            // The translation column starts from a's own translation and then adds a's rotation
            // applied to b's translation, so the result is the same as applying b and then a.
            float sum = column == 3 ? a[size_t(row * 4 + 3)] : 0.0f;
            for (int k = 0; k < 3; ++k)
                sum += a[size_t(row * 4 + k)] * b[size_t(k * 4 + column)];
            out[size_t(row * 4 + column)] = sum;
        }
    return out;
}

krShaderParamEntry* OwnEntry(const krShaderParams& block, uint32_t id)
{
    // The id that AddParam returns is used as the index of the new entry in the block's entry
    // list.
    return block.GetEntries().at(int32_t(id)).get();
}

krTexture* CreateWhiteTexture(krVideo* video)
{
    krTextureDesc desc{};
    desc.Format = kFormatA8R8G8B8;
    desc.Width = desc.AllocWidth = kWhiteSize;
    desc.Height = desc.AllocHeight = kWhiteSize;
    desc.Levels = 1;
    // 8 x 8 texels of four bytes each, all 0xFF. The texture is opaque white, so a draw with it
    // takes its colour from the vertex colour alone. The row pitch passed below is 32 bytes.
    const std::vector<uint8_t> texels(size_t(kWhiteSize * kWhiteSize * 4), 0xFF);
    return CreateFilledTexture(video, desc, krString(u"SpriteRenderer_White"), texels.data(), kWhiteSize * 4);
}
} // namespace

// The 32-byte vertex of the sprite layout.
struct krSpriteVertex
{
    float x, y;
    float r, g, b, a;
    float u, v;
};
static_assert(sizeof(krSpriteVertex) == kVertexBytes);

struct krSpriteRenderer::Batch
{
    krTexture* texture = nullptr;
    krShader* shader = nullptr;
    // Starts at 1 so the divisions by texture size never divide by zero before a texture is set.
    float textureSize[2] = {1.0f, 1.0f};
    krSpriteVertex* vertices = nullptr;
    // Points at 16- or 32-bit indices according to wideIndices, matching the index buffer's kind.
    void* indices = nullptr;
    bool wideIndices = false;
    int32_t quads = 0;

    // Triangles (0, 2, 1) and (0, 3, 2) over the quad's top-left, bottom-left,
    // bottom-right and top-right vertices.
    void WriteIndices(int32_t quad)
    {
        if (wideIndices)
            WriteQuadIndices(static_cast<uint32_t*>(indices), quad);
        else
            WriteQuadIndices(static_cast<uint16_t*>(indices), quad);
    }

    template <class Index> static void WriteQuadIndices(Index* indices, int32_t quad)
    {
        // Indices are relative to the batch's first vertex, because FlushBatch sets that vertex as
        // the buffer's first vertex. For example, quad 2 writes 8, 10, 9, 8, 11, 10.
        constexpr int32_t order[6] = {0, 2, 1, 0, 3, 2};
        for (int32_t i = 0; i < 6; ++i)
            indices[6 * quad + i] = Index(4 * quad + order[i]);
    }
};

// The base block exists before the member initialisers run, so World and Tex0 are added there in
// declaration order. Their entries are cached for FlushBatch.
krSpriteRenderer::krSpriteRenderer(krVideo* video)
    : video_(video),
      worldEntry_(OwnEntry(*this, AddParam(krString(u"World"), krShaderParamMatrix, false, true))),
      textureEntry_(OwnEntry(*this, AddParam(krString(u"Tex0"), krShaderParamTexture, false, false)))
{
    AddParam(krString(u"OffsetX"), krShaderParamFloat, false, false);
    AddParam(krString(u"OffsetY"), krShaderParamFloat, false, false);
    // Without a device no buffers, format, texture or shaders exist, so OpenBatch refuses every
    // draw and the renderer is not registered as the live one.
    if (video_ == nullptr) return;
    vertices_.VertexBuffer.reset(video_->CreateVertexBuffer(kVertexBytes, kVertexCount, true, true));
    indices_.IndexBuffer.reset(video_->CreateIndexBuffer(kIndexCount, kVertexCount, true, true));
    if (vertices_.VertexBuffer) vertices_.VertexBuffer->Name = krString(u"SpriteRenderer");
    if (indices_.IndexBuffer) indices_.IndexBuffer->Name = krString(u"SpriteRenderer");
    // A missing index buffer leaves this false; OpenBatch then refuses anyway.
    wideIndices_ = indices_.IndexBuffer && !indices_.IndexBuffer->Is16Bit();
    constexpr uint8_t kFloat2 = 1, kFloat4 = 3, kPosition = 0, kTexCoord = 5, kColor = 10;
    // Position at byte 0, colour at byte 8 (after two floats), texture coordinates at byte 24
    // (after four more floats), all in stream 0.
    format_.reset(video_->CreateVertexFormat({{0, 0, kFloat2, 0, kPosition, 0},
                                              {0, 8, kFloat4, 0, kColor, 0},
                                              {0, 24, kFloat2, 0, kTexCoord, 0}}));
    white_.reset(CreateWhiteTexture(video_));
    for (size_t i = 0; i < shaders_.size(); ++i)
    {
        shaders_[i].reset(video_->LoadShader(krString(kShaderFiles[i]), krPropertyTable()));
        // Makes this renderer the parameter block the shader reads World, Tex0, OffsetX and
        // OffsetY from.
        if (shaders_[i]) shaders_[i]->SetParent(this);
    }
    Current() = this;
}

krSpriteRenderer::~krSpriteRenderer()
{
    // Only clears the registration if no newer renderer has replaced it.
    if (Current() == this) Current() = nullptr;
    for (std::unique_ptr<krShader>& shader : shaders_)
        shader.reset();
    white_.reset();
    format_.reset();
}

void krSpriteRenderer::SetTransform(const float matrix[12])
{
    std::copy(matrix, matrix + 12, transform_.begin());
    // Forces FlushBatch to rebuild the world matrix, because WorldInputs does not hold the
    // transform.
    transformChanged_ = true;
}

void krSpriteRenderer::MoveDrawOffset(float dx, float dy)
{
    // A non-finite move would poison every later draw.
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    drawOffset_[0] += dx;
    drawOffset_[1] += dy;
}

void krSpriteRenderer::MappedHalfSize(float& halfWidth, float& halfHeight) const
{
    // Starts from half the viewport in pixels. Without a virtual resolution, one unit is one
    // pixel.
    halfWidth = (video_->ViewportRect[2] - video_->ViewportRect[0]) * 0.5f;
    halfHeight = (video_->ViewportRect[3] - video_->ViewportRect[1]) * 0.5f;
    // Also skips the scaling when the back buffer has no size, which keeps the division below from
    // using a zero size.
    if (!virtualOn_ || video_->Width <= 0 || video_->Height <= 0) return;
    if (gridOn_)
    {
        // On a frame grid a unit is pixelScale_ whole pixels. For example, a 1920-pixel viewport
        // with a scale of 3 gives a half width of 960 / 3 = 320.
        halfWidth /= pixelScale_[0];
        halfHeight /= pixelScale_[1];
        return;
    }
    // Stretches the virtual size over the screen. For example, with a 1920-wide viewport and back
    // buffer and a virtual width of 640, the half width is 960 * 640 / 1920 = 320.
    halfWidth *= virtualSize_[0] / float(video_->Width);
    halfHeight *= virtualSize_[1] / float(video_->Height);
}

bool krSpriteRenderer::OpenBatch(Batch& batch, krTexture* texture, krShader* shader, int32_t quads)
{
    krVertexBuffer* vb = vertices_.VertexBuffer.get();
    krIndexBuffer* ib = indices_.IndexBuffer.get();
    if (!visible_ || texture == nullptr || shader == nullptr || vb == nullptr || ib == nullptr ||
        format_ == nullptr)
        return false;
    // The texture that is bound comes from GetTexture, while the size used for texture coordinates
    // comes from the texture passed in.
    batch.texture = texture->GetTexture();
    if (batch.texture == nullptr) return false;
    batch.shader = shader;
    batch.textureSize[0] = texture->GetWidth();
    batch.textureSize[1] = texture->GetHeight();

    // A batch never spans the end of a buffer: it starts again at 0 and lets
    // the old contents go.
    const auto lock = [](krBufferHandle& handle, int32_t count, int32_t capacity, auto&& lockRange)
    {
        int32_t flags = krLockNoOverwrite;
        // A batch that would reach the buffer's end starts again at 0 and discards the old
        // contents; otherwise it appends with no-overwrite. For example, with 24576 indices at
        // position 24570, one quad's 6 indices reach 24576 and wrap. An exact fit wraps too. Both
        // rings hold 4096 quads: 24576 / 6 = 16384 / 4.
        if (handle.Position + count >= capacity)
        {
            handle.Position = 0;
            flags = krLockDiscard;
        }
        return lockRange(krRange{handle.Position, count}, flags);
    };
    batch.indices = lock(indices_, 6 * quads, ib->IndexCount,
                         [ib](krRange range, int32_t flags) { return ib->Lock(range, flags); });
    batch.vertices = static_cast<krSpriteVertex*>(lock(vertices_, 4 * quads, vb->VertexCount,
                                                     [vb](krRange range, int32_t flags)
                                                     { return vb->Lock(range, flags); }));
    batch.wideIndices = wideIndices_;
    batch.quads = 0;
    // On a half-failed lock, the side that did lock is unlocked, so no buffer stays locked after a
    // false return.
    if (batch.indices && batch.vertices) return true;
    if (batch.indices) ib->Unlock();
    if (batch.vertices) vb->Unlock();
    return false;
}

void krSpriteRenderer::AddQuad(Batch& batch, const float s[4], const float d[4], const krColor& c)
{
    // A zero or negative texture size falls back to 1, so the coordinates below stay finite.
    const float w = batch.textureSize[0] > 0.0f ? batch.textureSize[0] : 1.0f;
    const float h = batch.textureSize[1] > 0.0f ? batch.textureSize[1] : 1.0f;
    // Texel centres; each corner shares its coordinates with two others.
    const float left = (s[0] + 0.5f) / w, right = (s[2] + 0.5f) / w;
    const float top = (s[1] + 0.5f) / h, bottom = (s[3] + 0.5f) / h;
    // Quads are written one after another into the locked range; the caller must not add more
    // quads than OpenBatch locked.
    krSpriteVertex* v = batch.vertices + 4 * batch.quads;
    v[0] = {d[0], d[1], c.r, c.g, c.b, c.a, left, top};
    v[1] = {d[0], d[3], c.r, c.g, c.b, c.a, left, bottom};
    v[2] = {d[2], d[3], c.r, c.g, c.b, c.a, right, bottom};
    v[3] = {d[2], d[1], c.r, c.g, c.b, c.a, right, top};
    batch.WriteIndices(batch.quads++);
}

void krSpriteRenderer::FlushBatch(Batch& batch)
{
    krVertexBuffer* vb = vertices_.VertexBuffer.get();
    krIndexBuffer* ib = indices_.IndexBuffer.get();
    // Unlocks happen even for an empty batch, so every open batch must be flushed.
    ib->Unlock();
    vb->Unlock();
    const int32_t n = batch.quads;
    // Points the draw at this batch's start. The ring positions then move past it, so the next
    // batch appends after it.
    ib->SetIndexOffset(indices_.Position);
    vb->SetFirstVertex(vertices_.Position);
    indices_.BatchStart = indices_.Position;
    vertices_.BatchStart = vertices_.Position;
    indices_.Position += 6 * n;
    vertices_.Position += 4 * n;
    if (n == 0) return;

    float halfWidth = 1.0f, halfHeight = 1.0f;
    MappedHalfSize(halfWidth, halfHeight);
    // The negated test also stops on a NaN size.
    if (!(halfWidth > 0.0f) || !(halfHeight > 0.0f)) return;
    // Batch after batch the matrix is the same: it is made again only when
    // what it is made of changes.
    const WorldInputs inputs{halfWidth,      halfHeight,    TruncateToInt32(clipOffset_[0]),
                             TruncateToInt32(clipOffset_[1]), drawOffset_[0], drawOffset_[1]};
    const bool worldMade = transformChanged_ || !inputs.SameAs(worldInputs_);
    if (worldMade)
    {
        // Maps units to clip space: x / halfWidth - 1 and 1 - y / halfHeight. For example, with
        // halfWidth 640, x = 0 goes to -1, x = 1280 goes to 1, and y = 0 goes to the top (1).
        const std::array<float, 12> toClip{
            1.0f / halfWidth, 0, 0, -1.0f, 0, -1.0f / halfHeight, 0, 1.0f, 0, 0, 1, 0};
        const std::array<float, 12> offset{1, 0, 0, float(inputs.offsetX) + inputs.drawX,
                                           0, 1, 0, float(inputs.offsetY) + inputs.drawY,
                                           0, 0, 1, 0};
        // The transform is applied first, then the clip and draw offsets, then the mapping to clip
        // space.
        world_ = Multiply(toClip, Multiply(offset, transform_));
        worldInputs_ = inputs;
        transformChanged_ = false;
    }
    // The renderer's own entries, which its own writes find first; one that
    // still has what was set last is not set again.
    if (batch.texture != textureSet_.texture || textureEntry_->GetChangeCount() != textureSet_.changes)
    {
        textureEntry_->SetTexture(batch.texture);
        textureSet_ = {batch.texture, textureEntry_->GetChangeCount()};
    }
    if (worldMade || worldEntry_->GetChangeCount() != worldChanges_)
    {
        worldEntry_->SetData(world_.data(), int32_t(sizeof world_));
        worldChanges_ = worldEntry_->GetChangeCount();
    }

    video_->SetInstanceStreams(0, vb);
    video_->SetIndexBuffer(ib);
    video_->SetVertexFormat(format_.get());
    batch.shader->SetValidation(false);
    video_->SetShader(batch.shader, 0, 0);
    // The ranges are relative to the offsets set above: 6n indices over 4n vertices.
    video_->DrawIndexedRange({0, 6 * n}, {0, 4 * n}, krTriangleList);
}

void krSpriteRenderer::DrawQuad(krTexture* texture, const float source[4], const float destination[4],
                                const krColor& colour, krShader* shader)
{
    Batch batch;
    if (!OpenBatch(batch, texture, shader, 1)) return;
    AddQuad(batch, source, destination, colour);
    FlushBatch(batch);
}

void krSpriteRenderer::DrawImage(krTexture* texture, const float source[4], const float position[2],
                                 const krColor& colour, krShader* shader)
{
    // Draws at the source's own size: one texel per unit.
    const float destination[4] = {position[0], position[1], position[0] + source[2] - source[0],
                                  position[1] + source[3] - source[1]};
    DrawQuad(texture, source, destination, colour, shader);
}

void krSpriteRenderer::DrawImageScaled(krTexture* texture, const float source[4], const float destination[4],
                                       const krColor& colour, krShader* shader)
{
    DrawQuad(texture, source, destination, colour, shader);
}

void krSpriteRenderer::DrawImageAligned(krTexture* texture, const float source[4], int32_t pivot,
                                        const float position[2], int32_t anchor, const krColor& colour,
                                        krShader* shader)
{
    const float width = source[2] - source[0];
    const float height = source[3] - source[1];
    float x = position[0];
    float y = position[1];
    // The pivot moves the image by its own size. For example, a 64 x 32 source with HCentre|Bottom
    // at (100, 100) starts at (68, 68).
    if (pivot & krSpriteAlignVCentre) y -= height * 0.5f;
    if (pivot & krSpriteAlignBottom) y -= height;
    if (pivot & krSpriteAlignHCentre) x -= width * 0.5f;
    if (pivot & krSpriteAlignRight) x -= width;
    // Without a device the anchor adds nothing.
    float halfWidth = 0.0f, halfHeight = 0.0f;
    if (video_) MappedHalfSize(halfWidth, halfHeight);
    // The anchor moves by the mapped area: Right adds the full width, twice the half width. For
    // example, with a half width of 320 it adds 640.
    if (anchor & krSpriteAlignVCentre) y += halfHeight;
    if (anchor & krSpriteAlignBottom) y += 2.0f * halfHeight;
    if (anchor & krSpriteAlignHCentre) x += halfWidth;
    if (anchor & krSpriteAlignRight) x += 2.0f * halfWidth;
    const float at[2] = {x, y};
    DrawImage(texture, source, at, colour, shader);
}

void krSpriteRenderer::DrawRect(const float destination[4], const krColor& colour, krShader* shader)
{
    if (white_ == nullptr) return;
    // Samples the whole white texture; the colour comes from the colour argument.
    const float source[4] = {0.0f, 0.0f, white_->GetImageWidth(), white_->GetImageHeight()};
    DrawQuad(white_.get(), source, destination, colour, shader);
}

void krSpriteRenderer::DrawSolidRect(const float destination[4], int32_t, const krColor& colour,
                                     krShader* shader)
{
    DrawRect(destination, colour, shader);
}

void krSpriteRenderer::DrawEllipse(krTexture* texture, const float source[4], const float d[4],
                                   const krColor& colour, krShader* shader)
{
    krConsoleHub::Printf("DestRect: %f, %f, %f, %f", double(d[0]), double(d[1]), double(d[2]), double(d[3]));
    Batch batch;
    if (!OpenBatch(batch, texture, shader, kEllipseQuads)) return;
    // The source rectangle is mapped as the ellipse inscribed in it, matched point for point with
    // the ellipse inscribed in the destination.
    const float centre[2] = {(d[0] + d[2]) * 0.5f, (d[1] + d[3]) * 0.5f};
    const float sourceCentre[2] = {(source[0] + source[2]) * 0.5f, (source[1] + source[3]) * 0.5f};
    const float radius[2] = {(d[2] - d[0]) * 0.5f, (d[3] - d[1]) * 0.5f};
    const float sourceRadius[2] = {(source[2] - source[0]) * 0.5f, (source[3] - source[1]) * 0.5f};
    const float w = batch.textureSize[0] > 0.0f ? batch.textureSize[0] : 1.0f;
    const float h = batch.textureSize[1] > 0.0f ? batch.textureSize[1] : 1.0f;
    const auto point = [&](float angle)
    {
        const float c = std::cos(angle), s = std::sin(angle);
        return krSpriteVertex{centre[0] + c * radius[0],
                            centre[1] + s * radius[1],
                            colour.r,
                            colour.g,
                            colour.b,
                            colour.a,
                            (sourceCentre[0] + c * sourceRadius[0] + 0.5f) / w,
                            (sourceCentre[1] + s * sourceRadius[1] + 0.5f) / h};
    };
    constexpr float step = std::numbers::pi_v<float> / 8.0f; // 22.5 degrees
    for (int32_t i = 0; i < kEllipseQuads; ++i)
    {
        krSpriteVertex* v = batch.vertices + 4 * i;
        // Each quad is a fan from the centre through three rim points. With the (0, 2, 1) and (0,
        // 3, 2) order this gives two triangles of 22.5 degrees each.
        v[0] = {centre[0],
                centre[1],
                colour.r,
                colour.g,
                colour.b,
                colour.a,
                (sourceCentre[0] + 0.5f) / w,
                (sourceCentre[1] + 0.5f) / h};
        v[1] = point(float(2 * i) * step);
        v[2] = point(float(2 * i + 1) * step);
        v[3] = point(float(2 * i + 2) * step);
        batch.WriteIndices(i);
    }
    // Set directly, because the loop writes the vertices itself instead of going through AddQuad.
    batch.quads = kEllipseQuads;
    FlushBatch(batch);
}

std::unique_ptr<krSpriteRenderer> CreateSpriteRenderer(krVideo* video)
{
    return std::make_unique<krSpriteRenderer>(video);
}

krShader* GetSpriteAlphaShader()
{
    // Null while no renderer with a device is live.
    return Current() ? Current()->GetShader(krSpriteShader::Alpha) : nullptr;
}
