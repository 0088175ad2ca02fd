#pragma once
// Printing what a view drew: each page is a canvas record in device pixels,
// laid on an A4 sheet scaled down to fit its printable area (never up), as a
// PDF document that goes to the printing service's default destination. The
// same drawing makes a page's image, for the preview.
#include "platform/ui/Canvas.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ui
{

using PrintPage = std::vector<DrawCall>;

enum class PrintOutcome : uint8_t
{
    Printed,
    NoPrinter, // no printing service, or it knows no destination
    Failed,
};

// The pages as a PDF file; false when it could not be written.
bool WritePrintDocument(const std::vector<PrintPage>& pages, const std::string& path);

// One page as it lies on the sheet, in an image of the sheet's shape that is
// width pixels wide: rows of 0xAARRGGBB words, white where nothing is drawn.
struct PageImage
{
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint32_t> pixels;
};
PageImage RenderPrintPage(const PrintPage& page, int32_t width);
// The width of the page images Print Preview shows.
constexpr int32_t kPreviewPageWidth = 850;

// Sends the pages to the default destination under the job's title. Without
// one, or when the job cannot be handed over, one message box says so.
PrintOutcome PrintPages(const std::vector<PrintPage>& pages, const std::string& title);

} // namespace ui
