#pragma once
// The 2D layer: textured and solid rectangles, ellipses and text, drawn as
// small batches of quads through one of five sprite shaders with a transform
// that maps screen units (or virtual units) onto the current viewport.
// Clipping narrows the viewport through a program-wide stack of rectangles;
// drawing coordinates are relative to the current clip rectangle.
//
// The renderer is the parameter block of its shaders ("World", "Tex0",
// "OffsetX", "OffsetY"). Every draw opens, fills and draws its own batch in
// two dynamic ring buffers. Rectangles are left, top, right, bottom; source
// rectangles are in texels. Main thread only.
#include "engine/core/base/krString.h"
#include "engine/core/math/krColor.h"
#include "engine/video/krVideoBuffers.h"
#include "engine/video/shaders/krShaderParams.h"

#include <array>
#include <cstdint>
#include <memory>

class krFont;
struct krTextLine;
class krShader;
class krTexture;
class krVideo;

// Alignment flags of the aligned draws and anchored text: without them top
// and left.
enum krSpriteAlign : int32_t
{
    krSpriteAlignVCentre = 0x02,
    krSpriteAlignBottom = 0x04,
    krSpriteAlignHCentre = 0x10,
    krSpriteAlignRight = 0x20,
};

// The sprite shaders, in the order GetShader takes them.
enum class krSpriteShader
{
    Solid,
    Alpha,
    AlphaPremultiplied,
    Add,
    AddAlpha,
};

class krSpriteRenderer : public krShaderParams
{
public:
    static constexpr int32_t kVertexCount = 16384;
    static constexpr int32_t kIndexCount = 24576;

    explicit krSpriteRenderer(krVideo* video);
    ~krSpriteRenderer() override;

    // Three rows of four floats, translation in the fourth column, applied to
    // the following draws.
    void SetTransform(const float matrix[12]);
    const std::array<float, 12>& GetTransform() const { return transform_; }
    // Moves everything drawn after it by (dx, dy) units, on top of the transform;
    // containers that shift their children add their offset and take it off again.
    void MoveDrawOffset(float dx, float dy);
    float GetDrawOffsetX() const { return drawOffset_[0]; }
    float GetDrawOffsetY() const { return drawOffset_[1]; }
    // Lays out in width x height units over the whole screen; a size below 1
    // is refused with a console line.
    void SetVirtualResolution(float width, float height);
    void ClearVirtualResolution();
    // A virtual screen of width x height units of whole pixels each: a unit is
    // (back-buffer width div trunc(width)) pixels across and likewise down,
    // from the viewport's top-left. A size or factor below 1 is refused with a
    // console line and leaves the drawing as it was.
    void SetFrameGrid(float width, float height);
    void ClearFrameGrid();
    float GetPixelScaleX() const { return pixelScale_[0]; }
    float GetPixelScaleY() const { return pixelScale_[1]; }

    // parent: the block the viewport's users take their view from.
    void SetClipRect(krShaderParams* parent, const float rect[4], float minZ, float maxZ);
    // rect is relative to the unclipped top-left of the rectangle below.
    void PushClipRect(krShaderParams* parent, const float rect[4], float minZ, float maxZ);
    // Nothing on an empty stack.
    void PopClipRect();
    void ReapplyClipRect();
    // False while the current clip rectangle is empty: draws then do nothing.
    bool IsVisible() const { return visible_; }

    // Draws with a null texture or shader do nothing.
    void DrawImage(krTexture* texture, const float source[4], const float position[2], const krColor& colour,
                   krShader* shader);
    void DrawImageScaled(krTexture* texture, const float source[4], const float destination[4],
                         const krColor& colour, krShader* shader);
    // pivot moves the image by its own size, anchor by the mapped area.
    void DrawImageAligned(krTexture* texture, const float source[4], int32_t pivot, const float position[2],
                          int32_t anchor, const krColor& colour, krShader* shader);
    void DrawRect(const float destination[4], const krColor& colour, krShader* shader);
    void DrawSolidRect(const float destination[4], int32_t unused, const krColor& colour, krShader* shader);
    void DrawEllipse(krTexture* texture, const float source[4], const float destination[4],
                     const krColor& colour, krShader* shader);

    // Text with caret colour codes ("^1" red, "^^" a caret); position is the
    // top-left of the text. A null font draws nothing.
    void DrawText(const krString& text, krFont* font, const float position[2], const krColor& colour,
                  krShader* shader);
    // One line, its start moved by the anchor flags within the mapped area.
    void DrawTextEx(const krString& text, krFont* font, const float position[2], int32_t anchor,
                    const krColor& colour, krShader* shader);
    // The form other subsystems call, with a leading layout word that is not
    // read; a null colour is white.
    void DrawTextEx(const krString& text, krFont* font, int32_t layout, const float position[2],
                    int32_t anchor, const krColor* colour, krShader* shader);
    // Lines broken at U+2026 and wrapped at spaces inside rect; alignment 0
    // left, 1 right, 3 justified, any other centred.
    void DrawTextBlock(const krString& text, krFont* font, const float rect[4], int32_t alignment,
                       const krColor& colour, krShader* shader);
    // extraSpace widens every space; a range past the text's end is cut to it.
    void DrawTextRange(const krString& text, krRange range, krFont* font, const float position[2],
                       const krColor& colour, krShader* shader, float extraSpace);
    // Spreads the range over width by widening its spaces.
    void DrawJustifiedLine(const krString& text, krRange range, krFont* font, const float position[2],
                           const krColor& colour, krShader* shader, float width);

    krShader* GetShader(krSpriteShader which) const { return shaders_[size_t(which)].get(); }
    krTexture* GetWhiteTexture() const { return white_.get(); }
    // The ring positions, for the buffers' users.
    const krBufferHandle& GetVertexHandle() const { return vertices_; }
    const krBufferHandle& GetIndexHandle() const { return indices_; }

private:
    struct Batch;

    // Null when nothing can be drawn (invisible, no buffers, no texture or
    // shader, a failed lock).
    bool OpenBatch(Batch& batch, krTexture* texture, krShader* shader, int32_t quads);
    void AddQuad(Batch& batch, const float source[4], const float destination[4], const krColor& colour);
    void FlushBatch(Batch& batch);
    void DrawQuad(krTexture* texture, const float source[4], const float destination[4],
                  const krColor& colour, krShader* shader);
    void MappedHalfSize(float& halfWidth, float& halfHeight) const;
    void ApplyClipRect(krShaderParams* parent, const float rect[4], float minZ, float maxZ);
    // The text loop of DrawTextRange and DrawTextEx.
    void DrawGlyphs(const krString& text, krRange range, krFont* font, const float pen[2],
                    const krColor& colour, krShader* shader, float extraSpace, bool truncatePen,
                    const float offset[2]);
    void DrawAlignedLine(const krString& text, const krTextLine& line, krFont* font, const float rect[4],
                         float top, int32_t alignment, const krColor& colour, krShader* shader);

    krVideo* video_;
    krBufferHandle vertices_;
    krBufferHandle indices_;
    std::unique_ptr<krVertexFormat> format_;
    bool wideIndices_ = false; // the index buffer's kind
    krShaderParamEntry* worldEntry_;
    krShaderParamEntry* textureEntry_;
    // What the entries were last given, and their change counts after it.
    struct TextureSet
    {
        krTexture* texture = nullptr;
        uint64_t changes = 0;
    };
    TextureSet textureSet_;
    uint64_t worldChanges_ = 0;
    std::unique_ptr<krTexture> white_;
    std::array<std::unique_ptr<krShader>, 5> shaders_;
    std::array<float, 12> transform_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    std::array<float, 12> world_{};
    // What world_ was made from, besides the transform.
    struct WorldInputs
    {
        float halfWidth = 0.0f;
        float halfHeight = 0.0f;
        int32_t offsetX = 0;
        int32_t offsetY = 0;
        float drawX = 0.0f;
        float drawY = 0.0f;

        // Bit for bit: the sizes are positive, never NaN.
        bool SameAs(const WorldInputs& other) const
        {
            return halfWidth == other.halfWidth && halfHeight == other.halfHeight &&
                   offsetX == other.offsetX && offsetY == other.offsetY && drawX == other.drawX &&
                   drawY == other.drawY;
        }
    };
    WorldInputs worldInputs_;
    bool transformChanged_ = true;
    float virtualSize_[2] = {0.0f, 0.0f};
    bool virtualOn_ = false;
    bool gridOn_ = false; // units of pixelScale_ pixels
    bool visible_ = true;
    float pixelScale_[2] = {1.0f, 1.0f};
    float clipOffset_[2] = {0.0f, 0.0f};
    float drawOffset_[2] = {0.0f, 0.0f};
};

// The renderer for the video device.
std::unique_ptr<krSpriteRenderer> CreateSpriteRenderer(krVideo* video);

// The alpha-blend sprite shader ("krSprite_Alpha.KRS") of the live renderer;
// null while there is none.
krShader* GetSpriteAlphaShader();
