/*
 * Tests krBorder, a menu object whose elements are read one "Element" property at a time. It
 * covers placement from fractions and offsets, attribute order, united and name-filtered bounds,
 * hit tests through TGA masks, mask caching, declined messages, and DecodeMenuMask across pixel
 * depths and malformed files. Tests that load images first build a MenuHarness, whose files and
 * console the checks read.
 */
#include "engine/menu/krBorder.h"

#include "tests/engine/menu/krMenuAttributes.h"
#include "tests/engine/menu/krMenuHarness.h"
#include "tools/menu/MenuFixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace bordertest
{

using Attributes = MenuAttributes;

// ReadProperty gets a null first argument here. The returned reference is to the element itself,
// so it stays valid when later appends grow the vector.
krBorderElement& AddElement(krBorder& border, Attributes attributes)
{
    EXPECT_TRUE(border.ReadProperty(nullptr, "Element", attributes.Get()));
    return *border.elements.back();
}

void ExpectRect(const krMenuRect& got, const krMenuRect& want, const char* what)
{
    EXPECT_FLOAT_EQ(got.left, want.left) << what;
    EXPECT_FLOAT_EQ(got.top, want.top) << what;
    EXPECT_FLOAT_EQ(got.right, want.right) << what;
    EXPECT_FLOAT_EQ(got.bottom, want.bottom) << what;
}

void ExpectColor(const krColor& got, const krColor& want)
{
    // All four channels are compared exactly in one check.
    EXPECT_EQ((std::array{got.r, got.g, got.b, got.a}), (std::array{want.r, want.g, want.b, want.a}));
}

std::span<const uint8_t> Bytes(const std::string& file)
{
    // A view of the string's bytes with no copy; it is valid only as long as the string lives.
    return {reinterpret_cast<const uint8_t*>(file.data()), file.size()};
}

// A 4 x 2 mask whose left half hits, row 1 as well as row 0.
uint8_t LeftHalf(int32_t column, int32_t)
{
    return column < 2 ? 255 : 0;
}

TEST(krBorder, ElementsArePlacedByFractionsAndOffsetsExactlyOrOnWholePixels)
{
    struct Case
    {
        const char* what;
        Attributes attributes;
        krMenuRect outer;
        krMenuRect exact;
        krMenuRect pixels;
    };
    Case cases[] = {
        {"inset by 8 on each side, whatever the size",
         {"CoordPercX1", "1", "CoordPercY1", "1", "CoordX0", "8", "CoordY0", "8", "CoordX1", "-8", "CoordY1",
          "-8"},
         {10.5f, 20.0f, 110.5f, 70.0f},
         {18.5f, 28.0f, 102.5f, 62.0f},
         {18.0f, 28.0f, 102.0f, 62.0f}},
        {"fractions 0 keep a fixed size at the top-left",
         {"CoordX1", "16", "CoordY1", "4"},
         {-3.5f, 7.75f, 500.0f, 500.0f},
         {-3.5f, 7.75f, 12.5f, 11.75f},
         {-3.0f, 7.0f, 13.0f, 11.0f}},
        {"an all-zero outer rectangle leaves the offsets",
         {"CoordPercX1", "1", "CoordX0", "2.9", "CoordX1", "5.5", "CoordY1", "-1.5"},
         {},
         {2.9f, 0.0f, 5.5f, -1.5f},
         {2.0f, 0.0f, 5.0f, -1.0f}},
        {"each term truncated on its own",
         {"CoordPercX0", "0.5", "CoordX0", "0.75", "CoordPercX1", "0.5", "CoordX1", "1.75"},
         {0.75f, 0.0f, 3.75f, 0.0f},
         {3.0f, 0.0f, 4.0f, 0.0f},
         {1.0f, 0.0f, 2.0f, 0.0f}},
        {"a clipping element draws without the origin",
         {"Clipping", "0", "CoordPercX1", "1", "CoordPercY1", "1"},
         {40.0f, 30.0f, 60.0f, 50.0f},
         {40.0f, 30.0f, 60.0f, 50.0f},
         {0.0f, 0.0f, 20.0f, 20.0f}},
    };
    // Exact placement is outer edge + fraction * outer size + offset, and the pixel form truncates
    // each term toward zero. In case 4 the left is 0.75 + 0.5 * 3 + 0.75 = 3, but 0 + 1 + 0 = 1 on
    // pixels; the right is exactly 4, and 0 + 1 + 1 = 2 on pixels.
    for (Case& c : cases)
    {
        krBorder border;
        // c.attributes is moved from, since each case is used only once.
        const krBorderElement& element = AddElement(border, std::move(c.attributes));
        ExpectRect(element.Place(c.outer), c.exact, c.what);
        ExpectRect(element.PlaceOnPixels(c.outer), c.pixels, c.what);
    }
}

TEST(krBorder, ElementAttributesAreReadInDocumentOrder)
{
    krBorder border;
    const krBorderElement& sizeFirst =
        AddElement(border, {"imagesizex", "32", "ImagePosX", "8", "ImagePosY", "4", "ImageSizeY", "16"});
    // ImageSizeX 32 is added to position 0 before ImagePosX 8 is read, so right is 32. ImageSizeY
    // 16 follows ImagePosY 4, so bottom is 20.
    ExpectRect(sizeFirst.imageRect, {8.0f, 4.0f, 32.0f, 20.0f},
               "a size read before the position is added to 0");
    const krBorderElement& coloured = AddElement(
        border, {"Color", "0.5,0.25", "SelectedColor", "0,0,0,0.5", "Name", "UpArrow", "Unknown", "1"});
    // The missing blue and alpha of "0.5,0.25" stay 1, and the unknown attribute is skipped.
    ExpectColor(coloured.color, {0.5f, 0.25f, 1.0f, 1.0f});
    ExpectColor(coloured.selectedColor, {0.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_FALSE(coloured.clipping);
    // Any Clipping attribute sets clipping, even with the value 0.
    EXPECT_TRUE(AddElement(border, {"Clipping", "0"}).clipping);

    // An unknown property name is not taken. Property names ignore case, and elementselection is
    // set by its presence alone.
    EXPECT_FALSE(border.ReadProperty(nullptr, "Size", Attributes{}.Get()));
    EXPECT_FALSE(border.elementSelection);
    EXPECT_TRUE(border.ReadProperty(nullptr, "elementselection", Attributes{"x", "0"}.Get()));
    EXPECT_TRUE(border.elementSelection);
    EXPECT_EQ(border.elements.size(), 3u);
}

TEST(krBorder, BoundsUniteElementsAndNamedBoundsMatchByPrefixWithoutCase)
{
    krBorder border;
    // With no element the bounds stay the inverted 1e9 rectangle.
    const krMenuRect none{1e9f, 1e9f, -1e9f, -1e9f};
    ExpectRect(border.GetBounds({0, 0, 100, 100}), none, "no elements");
    AddElement(border, {"Name", "Up", "CoordX0", "1", "CoordY0", "2", "CoordX1", "5", "CoordY1", "6"});
    AddElement(border, {"Name", "upper", "CoordX0", "-4", "CoordY0", "3", "CoordX1", "3", "CoordY1", "9"});
    AddElement(border, {"Name", "Down", "CoordX0", "50", "CoordY0", "50", "CoordX1", "60", "CoordY1", "60"});
    // The fractions are 0, so offsets add to the outer corner (10, 10). Up gives 11, 12, 15, 16
    // and upper gives 6, 13, 13, 19, uniting to 6, 12, 15, 19; Down does not match "UP".
    ExpectRect(border.GetNamedBounds({10, 10, 20, 20}, krString(u"UP")), {6.0f, 12.0f, 15.0f, 19.0f}, "Up*");
    // Down adds 60, 60, 70, 70 to the union.
    ExpectRect(border.GetBounds({10, 10, 20, 20}), {6.0f, 12.0f, 70.0f, 70.0f}, "all");
    ExpectRect(border.GetNamedBounds({0, 0, 1, 1}, krString(u"Left")), none, "no match");
}

TEST(krBorder, HitTestsGoThroughElementsAndTheirMasks)
{
    MenuHarness harness;
    harness.files.Put(u"Menu\\Images\\Half.tga", menufix::MaskTga(4, 2, 8, LeftHalf));
    krBorder border;
    EXPECT_TRUE(border.HitTest({}, -100, 100)) << "the owner's rectangle decides";
    border.elementSelection = true;
    EXPECT_FALSE(border.HitTest({}, 0, 0)) << "no element";

    // The mask spans 40 x 20 pixels from (10, 10): its left half hits.
    AddElement(border, {"ImageSizeX", "4", "ImageSizeY", "2", "CoordX0", "10", "CoordY0", "10", "CoordX1",
                        "50", "CoordY1", "30", "MaskImage", "Half.tga"});
    // Each mask pixel spans 10 x 10 screen pixels, so x 10 to 29 fall in columns 0 and 1. Points
    // at x 30 or 49, outside x 10 to 49, or at y 30 miss.
    ASSERT_TRUE(border.elements[0]->mask);
    struct Point
    {
        int32_t x, y;
        bool hits;
    };
    for (const Point& p :
         {Point{10, 10, true}, Point{29, 29, true}, Point{30, 10, false}, Point{49, 29, false},
          Point{9, 15, false}, Point{50, 15, false}, Point{20, 30, false}})
        EXPECT_EQ(border.HitTest({}, p.x, p.y), p.hits) << p.x << "," << p.y;

    // Past the image's right edge a column misses rather than reading the next row.
    border.elements[0]->imageRect.right = 8.0f;
    // An imageRect twice the mask's width puts x 35 past column 3 of the 4-wide row, while x 12
    // stays in column 0.
    EXPECT_FALSE(border.HitTest({}, 35, 12));
    EXPECT_TRUE(border.HitTest({}, 12, 12));
}

TEST(krBorder, MasksAreLoadedOnceAndAMissingOneIsReportedOnce)
{
    MenuHarness harness;
    harness.files.Put(u"Menu\\Images\\Once.tga", menufix::MaskTga(2, 2, 32, LeftHalf));
    const krMenuMask first = LoadMenuMask(krString(u"Once.tga"));
    harness.files.Put(u"Menu\\Images\\Once.tga", "changed");
    // The second load, under another case and after the file changed, returns the cached pixels,
    // so masks are kept by name without regard to case.
    EXPECT_EQ(LoadMenuMask(krString(u"ONCE.tga")).pixels, first.pixels);

    krBorder border;
    AddElement(border, {"MaskImage", "Missing.tga"});
    EXPECT_FALSE(border.elements[0]->mask);
    // A missing mask leaves the element without one and prints one line naming the file.
    EXPECT_EQ(harness.console.Count(u"Missing.tga"), 1);
}

// The border registers no handler and asks no base class for one.
TEST(krBorder, AnswersNoMessageAndGoesWithOrWithoutElements)
{
    auto border = std::make_unique<krBorder>();
    // The ids include 0, -1, INT32_MAX and real message class ids, and each is declined and
    // answered with 0.
    for (int32_t id : {0, -1, int32_t(INT32_MAX), krGameMenuInput::ClassId, krGameMenuRender::ClassId,
                       krMenuClicked::ClassId, krMenuColor::ClassId})
    {
        EXPECT_FALSE(border->HandlesMessage(id)) << id;
        EXPECT_EQ(border->HandleMessage(id, nullptr, 0, 0, 0), 0) << id;
    }
    border.reset();

    MenuHarness harness;
    border = std::make_unique<krBorder>();
    // Elements with only a name, or naming a missing image, are still appended, and the border
    // holding them is destroyed at reset.
    AddElement(*border, {"Name", "Shaderless"});
    AddElement(*border, {"Image", "Missing.KRT", "Name", "Imageless"});
    EXPECT_EQ(border->elements.size(), 2u);
    border.reset();
}

TEST(krMenuMask, ImagesOfEveryPixelSizeAndOriginDecodeTopRowFirst)
{
    const auto Diagonal = [](int32_t column, int32_t row) { return uint8_t(column == row ? 9 : 0); };
    for (int32_t bits : {8, 16, 24, 32})
        for (bool topFirst : {false, true})
        {
            const char* why = nullptr;
            const krMenuMask mask =
                DecodeMenuMask(Bytes(menufix::MaskTga(3, 3, bits, Diagonal, topFirst, 5)), why);
            ASSERT_TRUE(mask) << bits << " " << why;
            EXPECT_EQ(*mask.pixels, (std::vector<uint8_t>{9, 0, 0, 0, 9, 0, 0, 0, 9}))
                << bits << " " << topFirst;
        }
}

TEST(krMenuMask, MalformedImagesGiveNoMask)
{
    const auto One = [](int32_t, int32_t) { return uint8_t(1); };
    std::string cut = menufix::MaskTga(8, 8, 24, One);
    cut.pop_back();
    std::string colourMap = menufix::MaskTga(2, 2, 8, One);
    // Byte 1 of a TGA header is the colour-map type, set here on an otherwise plain file.
    colourMap[1] = 1;
    const std::string files[] = {
        "",
        std::string(17, '\0'),
        cut,
        colourMap,
        menufix::MaskTga(2, 2, 8, One, false, 0, 10), // run-length coded
        menufix::MaskTga(2, 2, 8, One, false, 0, 1),  // colour-mapped
        menufix::MaskTga(2, 2, 4, One),
        menufix::MaskTga(2, 2, 0, One),
        menufix::MaskTga(0, 2, 8, One),
        menufix::MaskTga(-2, 2, 8, One),
        menufix::MaskTga(2, -1, 8, One),
        menufix::MaskTga(4097, 1, 8, One),
        menufix::MaskTga(2, 2, 8, One, false, 200).substr(0, 100), // the ID runs past the end
    };
    for (size_t i = 0; i < std::size(files); ++i)
    {
        const char* why = nullptr;
        // Every file fails and names a reason; 17 zero bytes is one short of the 18-byte TGA
        // header.
        EXPECT_FALSE(DecodeMenuMask(Bytes(files[i]), why)) << i;
        EXPECT_NE(why, nullptr) << i;
    }
}

} // namespace bordertest
