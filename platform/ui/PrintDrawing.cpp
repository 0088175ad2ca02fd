// The pages of Printing.h drawn with cairo: onto PDF sheets and into images.
#include "platform/ui/Printing.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ui
{
namespace
{

// A4 in points, and the margin left unprinted around it.
constexpr double kSheetWidth = 595.276;
constexpr double kSheetHeight = 841.89;
constexpr double kMargin = 36.0;

void SetColor(cairo_t* cr, ColorRef color)
{
    // ColorRef keeps red in the low byte; each channel is scaled from 0..255 to cairo's 0..1.
    cairo_set_source_rgb(cr, RedOf(color) / 255.0, GreenOf(color) / 255.0, BlueOf(color) / 255.0);
}

// cairo refuses text that is not UTF-8 and then draws nothing more on the
// sheet: a byte that starts no valid sequence becomes '?'.
std::string ValidUtf8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const auto byte = uint8_t(text[i]);
        // The lead byte gives the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
        // 11110xxx four; a continuation byte or 0xF8 and above gives 0, which is invalid. For
        // example, 0xE2 >> 4 is 14, so 0xE2 starts three bytes.
        const size_t length = byte < 0x80         ? 1
                              : (byte >> 5) == 6  ? 2
                              : (byte >> 4) == 14 ? 3
                              : (byte >> 3) == 30 ? 4
                                                  : 0;
        // 0xC0 and 0xC1 can only start overlong two-byte forms, and a sequence cut short by the
        // end of the text is rejected too.
        bool valid = length > 0 && i + length <= text.size() && byte != 0xC0 && byte != 0xC1;
        for (size_t k = 1; valid && k < length; ++k)
            valid = (uint8_t(text[i + k]) & 0xC0) == 0x80;
        if (valid)
        {
            out.append(text, i, length);
            i += length;
        }
        else
        {
            // Only the lead byte is replaced and scanning resumes at the next byte, so each stray
            // continuation byte after it becomes its own '?'.
            out += '?';
            ++i;
        }
    }
    return out;
}

// How far right and down the page's drawing reaches, in its pixels.
void PageExtent(const PrintPage& page, double& right, double& bottom)
{
    // Starting at 1 rather than 0 keeps DrawPage's divisions by right and bottom away from zero
    // when the page is empty.
    right = 1.0;
    bottom = 1.0;
    for (const DrawCall& call : page)
    {
        const Rect& r = call.rect;
        switch (call.kind)
        {
        case DrawKind::Rectangle:
        case DrawKind::FillRect:
            right = std::max(right, double(r.right));
            bottom = std::max(bottom, double(r.bottom));
            break;
        case DrawKind::Line:
            right = std::max({right, double(call.from.x), double(call.to.x)});
            bottom = std::max({bottom, double(call.from.y), double(call.to.y)});
            break;
        case DrawKind::Text:
            // Text width is estimated as half the font height per byte: 10 bytes at height 20
            // reach 100 pixels right of r.left.
            right =
                std::max(right, double(r.left) + double(call.fontHeight) * double(call.text.size()) / 2.0);
            bottom = std::max(bottom, double(r.top) + double(call.fontHeight));
            break;
        }
    }
}

void DrawCallOn(cairo_t* cr, const DrawCall& call)
{
    const Rect& r = call.rect;
    switch (call.kind)
    {
    case DrawKind::Rectangle:
    case DrawKind::FillRect:
        // The fill comes first so that a Rectangle's outline is drawn over it; FillRect never gets
        // an outline.
        if (call.brush)
        {
            SetColor(cr, call.brushColor);
            cairo_rectangle(cr, r.left, r.top, r.right - r.left, r.bottom - r.top);
            cairo_fill(cr);
        }
        if (call.kind == DrawKind::Rectangle && call.penWidth > 0)
        {
            // The outline lies inside the rectangle, as the canvas's backends draw it.
            const double half = call.penWidth / 2.0;
            SetColor(cr, call.penColor);
            cairo_set_line_width(cr, call.penWidth);
            // With pen 4 on a rectangle 10 wide, the path is inset by 2 and is 6 wide, so the
            // stroke covers exactly 0..10; the clamp keeps a rectangle thinner than the pen from
            // giving a negative size.
            cairo_rectangle(cr, r.left + half, r.top + half, std::max(0.0, r.right - r.left - 2 * half),
                            std::max(0.0, r.bottom - r.top - 2 * half));
            cairo_stroke(cr);
        }
        break;
    case DrawKind::Line:
        if (call.penWidth <= 0) break;
        SetColor(cr, call.penColor);
        cairo_set_line_width(cr, call.penWidth);
        // The half-pixel offset centres the stroke on the pixel row or column rather than on its
        // edge.
        cairo_move_to(cr, call.from.x + 0.5, call.from.y + 0.5);
        cairo_line_to(cr, call.to.x + 0.5, call.to.y + 0.5);
        cairo_stroke(cr);
        break;
    case DrawKind::Text:
    {
        if (call.text.empty() || call.fontHeight <= 0) break;
        const std::string text = ValidUtf8(call.text);
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL,
                               call.fontWeight >= 600 ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
        // Both the font size and the baseline use three quarters of fontHeight: at height 20 the
        // size is 15 and the baseline lies 15 below r.top.
        cairo_set_font_size(cr, call.fontHeight * 0.75);
        cairo_text_extents_t extents;
        cairo_text_extents(cr, text.c_str(), &extents);
        if (call.backMode == BackMode::Opaque)
        {
            SetColor(cr, call.backColor);
            // The opaque background spans the text's advance width and the full font height from
            // the rectangle's top-left.
            cairo_rectangle(cr, r.left, r.top, extents.x_advance, call.fontHeight);
            cairo_fill(cr);
        }
        SetColor(cr, call.textColor);
        cairo_move_to(cr, r.left, r.top + call.fontHeight * 0.75);
        cairo_show_text(cr, text.c_str());
        break;
    }
    }
}

// The page on a sheet of the context's units, sheetWidth wide.
void DrawPage(cairo_t* cr, const PrintPage& page, double sheetWidth)
{
    // Converts sheet points to the context's units: for the PDF, sheetWidth equals kSheetWidth, so
    // unit is 1; for an 850-pixel image it is about 1.43.
    const double unit = sheetWidth / kSheetWidth;
    cairo_set_source_rgb(cr, 1.0, 1.0, 1.0);
    cairo_paint(cr);
    double right = 0.0, bottom = 0.0;
    PageExtent(page, right, bottom);
    // The scale only shrinks: a page reaching 1000 pixels right gives (595.276 - 72) / 1000, about
    // 0.52, while a page smaller than the printable area keeps 1.
    const double scale =
        std::min({1.0, (kSheetWidth - 2 * kMargin) / right, (kSheetHeight - 2 * kMargin) / bottom});
    cairo_save(cr);
    // The order matters: the context's units first, then the margin in points, then the page's
    // pixels scaled into the printable area.
    cairo_scale(cr, unit, unit);
    cairo_translate(cr, kMargin, kMargin);
    cairo_scale(cr, scale, scale);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    for (const DrawCall& call : page)
    {
        // Each call gets its own save and restore, so one call's clip, colour and line width do
        // not carry over to the next.
        cairo_save(cr);
        if (call.clip)
        {
            const Rect& c = *call.clip;
            cairo_rectangle(cr, c.left, c.top, std::max(0, c.right - c.left), std::max(0, c.bottom - c.top));
            cairo_clip(cr);
        }
        DrawCallOn(cr, call);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

} // namespace

bool WritePrintDocument(const std::vector<PrintPage>& pages, const std::string& path)
{
    // Each page goes on its own A4 sheet, and cairo_show_page ends that sheet.
    cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), kSheetWidth, kSheetHeight);
    cairo_t* cr = cairo_create(surface);
    for (const PrintPage& page : pages)
    {
        DrawPage(cr, page, kSheetWidth);
        cairo_show_page(cr);
    }
    // An empty list still gets one blank sheet.
    if (pages.empty()) cairo_show_page(cr);
    // The context's status is read before it is destroyed; finishing the surface writes out the
    // file, and the surface's status then tells whether that failed.
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return drawn && written;
}

PageImage RenderPrintPage(const PrintPage& page, int32_t width)
{
    PageImage image;
    // Widths outside 1..8192 give an image of zero size with no pixels.
    if (width <= 0 || width > 8192) return image;
    image.width = width;
    // The height keeps the A4 shape: width 850 gives round(850 × 841.89 / 595.276) = 1202.
    image.height = int32_t(std::lround(width * kSheetHeight / kSheetWidth));
    // RGB24 stores each pixel as a 32-bit word whose top byte is unused, and its rows may be
    // padded to the stride, hence the copy row by row.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
    cairo_t* cr = cairo_create(surface);
    DrawPage(cr, page, double(width));
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // When the surface failed, the image keeps its size but has no pixels.
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS)
    {
        image.pixels.resize(size_t(image.width) * size_t(image.height));
        const unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        for (int32_t y = 0; y < image.height; ++y)
        {
            std::memcpy(image.pixels.data() + size_t(y) * size_t(image.width),
                        data + size_t(y) * size_t(stride), size_t(image.width) * sizeof(uint32_t));
            for (int32_t x = 0; x < image.width; ++x)
                image.pixels[size_t(y) * size_t(image.width) + size_t(x)] |= 0xFF000000u;
        }
    }
    cairo_surface_destroy(surface);
    return image;
}

} // namespace ui
