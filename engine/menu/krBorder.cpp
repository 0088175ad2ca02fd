/*
 * Reads, places, draws and hit-tests the image elements of a widget skin. ReadProperty parses each
 * "Element" into a krBorderElement, loads its texture and shader through the engine's video device
 * when there is one, and appends it. Draw places every element on whole pixels inside the outer
 * rectangle, clipping where the element asks for it and tinting its colour. GetBounds,
 * GetNamedBounds and HitTest use the exact placement, which is not truncated.
 */
#include "engine/menu/krBorder.h"

#include "engine/runtime/krEngine.h"
#include "engine/sprites/krSpriteRenderer.h"
#include "engine/video/krVideo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

// Left and top lie above right and bottom; the bounds methods return it unchanged when there are
// no elements.
constexpr krMenuRect kNoBounds{1e9f, 1e9f, -1e9f, -1e9f};

// "r,g,b,a": the channels given, the others keep 1.
krColor ReadElementColor(const char* value)
{
    // Channels that are not given stay 1, so "0.5,0.5" gives {0.5, 0.5, 1, 1}; anything after a
    // fourth comma is never read.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const char* at = value;
    for (float& channel : channels)
    {
        const char* comma = std::strchr(at, ',');
        channel = krString::FromUtf8(std::string(at, comma ? size_t(comma - at) : std::strlen(at)).c_str())
                      .ToFloat();
        if (comma == nullptr) break;
        at = comma + 1;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

void ReadElementAttribute(krBorderElement& element, const char* name, const char* value, krString& image,
                          krString& shader)
{
    // The first four names set the fractions and the last four set the pixel offsets, each in x0,
    // y0, x1, y1 order.
    static constexpr const char* kCoords[8] = {"CoordPercX0", "CoordPercY0", "CoordPercX1", "CoordPercY1",
                                               "CoordX0",     "CoordY0",     "CoordX1",     "CoordY1"};
    for (int32_t i = 0; i < 8; ++i)
        if (StrEqualNoCase(name, kCoords[i]))
        {
            (i < 4 ? element.coordPerc[i] : element.coord[i - 4]) = MenuAttributeFloat(value);
            return;
        }
    // Order matters: ImagePosX 16 followed by ImageSizeX 32 gives left 16 and right 48, while the
    // size read first adds to whatever left held at that point.
    krMenuRect& source = element.imageRect;
    // A size is added to the position read so far.
    if (StrEqualNoCase(name, "ImagePosX"))
        source.left = MenuAttributeFloat(value);
    else if (StrEqualNoCase(name, "ImagePosY"))
        source.top = MenuAttributeFloat(value);
    else if (StrEqualNoCase(name, "ImageSizeX"))
        source.right = source.left + MenuAttributeFloat(value);
    else if (StrEqualNoCase(name, "ImageSizeY"))
        source.bottom = source.top + MenuAttributeFloat(value);
    else if (StrEqualNoCase(name, "Image"))
        image = krString::FromUtf8(value);
    else if (StrEqualNoCase(name, "Shader"))
        shader = krString::FromUtf8(value);
    else if (StrEqualNoCase(name, "Color"))
        element.color = ReadElementColor(value);
    else if (StrEqualNoCase(name, "SelectedColor"))
        element.selectedColor = ReadElementColor(value);
    else if (StrEqualNoCase(name, "Name"))
        element.name = krString::FromUtf8(value);
    else if (StrEqualNoCase(name, "Clipping"))
        element.clipping = true; // whatever its value
    else if (StrEqualNoCase(name, "MaskImage"))
        element.mask = LoadMenuMask(krString::FromUtf8(value));
}

bool NameStartsWithNoCase(const krString& text, const krString& prefix)
{
    const std::u16string_view t = text.View();
    const std::u16string_view p = prefix.View();
    // Text shorter than the prefix never matches; otherwise only the first prefix-length units of
    // the name are compared.
    return t.size() >= p.size() &&
           CompareStringsNoCase(t.data(), int32_t(p.size()), p.data(), int32_t(p.size())) == 0;
}

// Non-finite terms (from "nan" attributes) place nothing rather than
// overflowing the conversion.
float Truncated(float value)
{
    return std::isfinite(value) ? std::trunc(value) : 0.0f;
}

} // namespace

krBorder::~krBorder()
{
    for (const std::unique_ptr<krBorderElement>& element : elements)
    {
        element->texture.Reset(nullptr);
        element->shader.reset();
    }
    for (std::unique_ptr<krBorderElement>& element : elements)
        element.reset();
}

krMenuRect krBorderElement::Place(const krMenuRect& outer) const
{
    const float w = outer.right - outer.left;
    const float h = outer.bottom - outer.top;
    // Outer left 100 and right 300, with coordPerc[0] 0.5 and coord[0] -10, give left 100 + 0.5 *
    // 200 - 10 = 190.
    return {outer.left + coordPerc[0] * w + coord[0], outer.top + coordPerc[1] * h + coord[1],
            outer.left + coordPerc[2] * w + coord[2], outer.top + coordPerc[3] * h + coord[3]};
}

krMenuRect krBorderElement::PlaceOnPixels(const krMenuRect& outer) const
{
    const float w = outer.right - outer.left;
    const float h = outer.bottom - outer.top;
    // Each term is truncated on its own. Outer left 10.7, half of a width of 101 (50.5) and an
    // offset of 2.9 give 10 + 50 + 2 = 62, where truncating the sum would give 64.
    const float x = clipping ? 0.0f : Truncated(outer.left);
    const float y = clipping ? 0.0f : Truncated(outer.top);
    return {x + Truncated(coordPerc[0] * w) + Truncated(coord[0]),
            y + Truncated(coordPerc[1] * h) + Truncated(coord[1]),
            x + Truncated(coordPerc[2] * w) + Truncated(coord[2]),
            y + Truncated(coordPerc[3] * h) + Truncated(coord[3])};
}

bool krBorderElement::MaskHits(const krMenuRect& rect, float x, float y) const
{
    const auto Pick = [](float point, float from, float to, float sourceFrom, float sourceTo)
    {
        // Maps the point's offset from the truncated edge onto the image's source span. A
        // rectangle from 10.4 to 110.4 with source 0 to 50 and point 60 gives (60 - 10) / 100 * 50
        // = 25. A zero-width rectangle gives a non-finite value and so -1.
        const double at =
            double(point - std::trunc(from)) / double(to - from) * double(sourceTo - sourceFrom) +
            double(sourceFrom);
        // Far outside any image; keeps the conversion defined.
        return std::isfinite(at) && std::fabs(at) < 1e9 ? int32_t(at) : -1;
    };
    return mask.Hits(Pick(x, rect.left, rect.right, imageRect.left, imageRect.right),
                     Pick(y, rect.top, rect.bottom, imageRect.top, imageRect.bottom));
}

bool krBorder::ReadProperty(krMenuReader*, const char* name, const char** attributes)
{
    if (StrEqualNoCase(name, "ElementSelection"))
    {
        elementSelection = true;
        return true;
    }
    if (!StrEqualNoCase(name, "Element")) return false;
    auto element = std::make_unique<krBorderElement>();
    krString image(u"Border.KRT");
    krString shader(u"krSprite_Alpha.KRS");
    // Attributes come as name and value pairs ended by a null name; a null list reads none.
    for (const char** pair = attributes; pair && pair[0]; pair += 2)
        ReadElementAttribute(*element, pair[0], pair[1], image, shader);
    krEngine& engine = krEngine::Global();
    // Without a video device the element still joins the list, with neither texture nor shader.
    if (krVideo* video = engine.GetVideo())
    {
        element->texture.Reset(video->LoadTexture(image));
        element->shader.reset(video->LoadShader(shader, krPropertyTable()));
        // The shader is parented to the sprite renderer only when both exist.
        if (element->shader != nullptr && engine.GetSpriteRenderer() != nullptr)
            element->shader->SetParent(engine.GetSpriteRenderer());
    }
    elements.push_back(std::move(element));
    return true;
}

void krBorder::Draw(const krMenuRect& outer, const krColor& tint, bool selected) const
{
    krSpriteRenderer* sprites = krEngine::Global().GetSpriteRenderer();
    if (sprites == nullptr) return;
    const float clip[4] = {outer.left, outer.top, outer.right, outer.bottom};
    for (const auto& element : elements)
    {
        // The clip is the outer rectangle, and PlaceOnPixels leaves the origin out for such an
        // element to match it.
        if (element->clipping) sprites->PushClipRect(nullptr, clip, 0.0f, 1.0f);
        const krMenuRect place = element->PlaceOnPixels(outer);
        const float destination[4] = {place.left, place.top, place.right, place.bottom};
        const krMenuRect& image = element->imageRect;
        const float source[4] = {image.left, image.top, image.right, image.bottom};
        const krColor& own = selected ? element->selectedColor : element->color;
        const krColor colour{tint.r * own.r, tint.g * own.g, tint.b * own.b, tint.a * own.a};
        sprites->DrawImageScaled(element->texture.Get(), source, destination, colour, element->shader.get());
        if (element->clipping) sprites->PopClipRect();
    }
}

krMenuRect krBorder::GetBounds(const krMenuRect& outer) const
{
    krMenuRect bounds = kNoBounds;
    for (const auto& element : elements)
        bounds.Cover(element->Place(outer));
    return bounds;
}

krMenuRect krBorder::GetNamedBounds(const krMenuRect& outer, const krString& prefix) const
{
    krMenuRect bounds = kNoBounds;
    for (const auto& element : elements)
        if (NameStartsWithNoCase(element->name, prefix)) bounds.Cover(element->Place(outer));
    return bounds;
}

bool krBorder::HitTest(const krMenuRect& outer, int32_t x, int32_t y) const
{
    // Without "ElementSelection" the whole widget counts as hit, wherever the point is.
    if (!elementSelection) return true;
    const auto px = float(x);
    const auto py = float(y);
    for (const auto& element : elements)
    {
        const krMenuRect rect = element->Place(outer);
        // The right and bottom edges are outside. An element with a mask hits only where its mask
        // does, and the first element that hits ends the search.
        if (!(rect.left <= px && px < rect.right && rect.top <= py && py < rect.bottom)) continue;
        if (!element->mask || element->MaskHits(rect, px, py)) return true;
    }
    return false;
}
