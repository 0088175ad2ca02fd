#pragma once
// The skin of a widget: image elements, each a textured rectangle placed in an
// outer rectangle by fractions of its size plus pixel offsets, drawn in order.
// Lives by value in its owner (the panel, the scroll bar), which hands it the
// "Element" entries it does not read itself.
#include "engine/core/base/krMessageReceiver.h"
#include "engine/core/math/krColor.h"
#include "engine/menu/krGameMenuItem.h"
#include "engine/menu/krMenuMask.h"
#include "engine/video/krTexture.h"
#include "engine/video/shaders/krShader.h"

#include <memory>
#include <vector>

class krMenuReader;

struct krBorderElement
{
    float coordPerc[4] = {}; // x0, y0, x1, y1 as fractions of the outer size
    float coord[4] = {};     // x0, y0, x1, y1 in pixels
    krTextureRef texture;
    krMenuRect imageRect;
    krColor color = krColor::White;
    krColor selectedColor = krColor::White;
    std::unique_ptr<krShader> shader;
    krMenuMask mask;
    bool clipping = false;
    krString name;

    // The exact rectangle in outer.
    krMenuRect Place(const krMenuRect& outer) const;
    // Whole pixels: each term truncated toward zero on its own; a clipping
    // element draws relative to its clip rectangle, so without the origin.
    krMenuRect PlaceOnPixels(const krMenuRect& outer) const;
    // The mask pixel under point inside the element's rectangle rect.
    bool MaskHits(const krMenuRect& rect, float x, float y) const;
};

class krBorder : public krMessageReceiver
{
    KR_CLASS(krBorder, krMessageReceiver)
public:
    krBorder() = default;
    // Every element's texture and then its shader, element by element, before
    // the elements themselves go in their order.
    ~krBorder() override;
    krBorder(const krBorder&) = delete;
    krBorder& operator=(const krBorder&) = delete;

    // "Element" appends an element read from the attributes, "ElementSelection"
    // makes HitTest test the elements; false for any other name.
    bool ReadProperty(krMenuReader* reader, const char* name, const char** attributes);
    // selected picks the elements' selected colour; tint multiplies either.
    void Draw(const krMenuRect& outer, const krColor& tint, bool selected) const;
    // The union of the element rectangles; {1e9, 1e9, -1e9, -1e9} without any.
    krMenuRect GetBounds(const krMenuRect& outer) const;
    // The same over the elements whose name begins with prefix, without case.
    krMenuRect GetNamedBounds(const krMenuRect& outer, const krString& prefix) const;
    // True without "ElementSelection"; otherwise whether an element (through
    // its mask, when it has one) holds the point.
    bool HitTest(const krMenuRect& outer, int32_t x, int32_t y) const;

    std::vector<std::unique_ptr<krBorderElement>> elements;
    bool elementSelection = false;
};
