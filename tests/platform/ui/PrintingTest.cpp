// Printing a view's drawing: the PDF document of its pages, a page's image on
// the sheet (fitted, scaled down only), text that is no UTF-8, and the
// printing service without any printer, which gives one message box.
#include "platform/ui/Printing.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "tests/platform/os/FileTestFolder.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace
{

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A red box with a black outline from (0, 0) to `right`, `bottom`, and a
// blue line along its top, as a view draws them.
ui::PrintPage BoxPage(int32_t right, int32_t bottom)
{
    ui::Canvas canvas;
    canvas.SelectBrush({ui::Rgb(255, 0, 0)});
    canvas.Rectangle({0, 0, right, bottom});
    canvas.SelectPen({ui::Rgb(0, 0, 255), 1});
    canvas.MoveTo({0, 2});
    canvas.LineTo({right, 2});
    return canvas.GetCalls();
}

uint32_t At(const ui::PageImage& image, double x, double y)
{
    return image.pixels[size_t(y * image.height) * size_t(image.width) + size_t(x * image.width)];
}

constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFFF0000u;

// The sheet's points do not fall on whole pixels: smoothed edges differ a little.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected)
{
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int32_t((actual >> shift) & 0xFFu) - int32_t((expected >> shift) & 0xFFu)) > 16)
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    return ::testing::AssertionSuccess();
}

TEST(UiPrinting, TheDocumentHasOneSheetAPageAndAnUnwritablePathFails)
{
    FileTestFolder folder;
    const std::string path = folder.Path("Pages.pdf");
    ASSERT_TRUE(ui::WritePrintDocument({BoxPage(100, 50), BoxPage(200, 80)}, path));
    const std::string pdf = ReadAll(path);
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/Count 2"), std::string::npos);
    EXPECT_FALSE(ui::WritePrintDocument({BoxPage(100, 50)}, folder.Path("No/Such/Folder/Pages.pdf")));
}

TEST(UiPrinting, APageLiesInTheMarginAndOnlyALargeOneIsScaledDown)
{
    // An A4 sheet 595 pixels wide: a pixel is a point, the margin 36.
    const ui::PageImage small = ui::RenderPrintPage(BoxPage(100, 50), 595);
    ASSERT_EQ(small.width, 595);
    ASSERT_EQ(small.height, 841);
    const auto pixel = [](const ui::PageImage& image, int32_t x, int32_t y)
    { return image.pixels[size_t(y) * size_t(image.width) + size_t(x)]; };
    EXPECT_TRUE(Near(pixel(small, 36 + 50, 36 + 25), kRed));
    EXPECT_TRUE(Near(pixel(small, 36 + 50, 36 + 2), 0xFF0000FFu)) << "the line";
    EXPECT_TRUE(Near(pixel(small, 36 + 150, 36 + 25), kWhite)) << "not scaled up";
    EXPECT_EQ(pixel(small, 10, 10), kWhite);

    // Twenty sheets wide: the whole drawing fits across the printable width.
    const ui::PageImage large = ui::RenderPrintPage(BoxPage(20 * 595, 100), 595);
    EXPECT_TRUE(Near(pixel(large, 40, 37), kRed));
    EXPECT_TRUE(Near(pixel(large, 595 - 40, 37), kRed));
    EXPECT_TRUE(Near(pixel(large, 595 - 20, 37), kWhite));
    EXPECT_EQ(At(large, 0.5, 0.5), kWhite);

    EXPECT_TRUE(ui::RenderPrintPage(BoxPage(10, 10), 0).pixels.empty());
}

TEST(UiPrinting, TextThatIsNoUtf8StopsNothingDrawnAfterIt)
{
    ui::Canvas canvas;
    canvas.TextOut({0, 0}, std::string("Type: \xff\xc0\x80 car", 12));
    canvas.SelectBrush({ui::Rgb(255, 0, 0)});
    canvas.Rectangle({0, 40, 100, 90});
    const ui::PageImage image = ui::RenderPrintPage(canvas.GetCalls(), 595);
    ASSERT_FALSE(image.pixels.empty());
    EXPECT_TRUE(Near(image.pixels[size_t(36 + 65) * 595 + 36 + 50], kRed));
}

class BoxView : public ui::View
{
protected:
    void OnDraw(ui::Canvas& canvas) override
    {
        for (const ui::DrawCall& call : BoxPage(100, 50))
            if (call.kind == ui::DrawKind::Rectangle) canvas.Rectangle(call.rect);
    }
};

TEST(UiPrinting, PrintWithoutAPrintingServiceSaysSoOnceAndDrawsTheViewsPage)
{
    // A printing service that cannot be reached, whatever the machine has.
    setenv("CUPS_SERVER", "/nonexistent/ruvex/cups.sock", 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    ui::Application app;
    UiTestDriver driver(app);
    BoxView view;
    const std::vector<ui::PrintPage> pages = view.DrawPrintPages();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 1u);
    EXPECT_EQ(pages[0][0].rect.right, 100);
    for (const uint32_t command : {ui::kIdFilePrint, ui::kIdFilePrintDirect})
    {
        EXPECT_TRUE(view.RunCommand(command));
        ASSERT_EQ(driver.GetMessageBoxes().size(), command == ui::kIdFilePrint ? 1u : 2u);
        EXPECT_EQ(driver.GetMessageBoxes().back().text, "No printer is available.");
    }
    EXPECT_EQ(view.Print(), ui::PrintOutcome::NoPrinter);
    unsetenv("CUPS_SERVER");
}

} // namespace
