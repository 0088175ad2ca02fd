// Printing the node graph: the page is what the view draws, unscrolled, it
// lies on the sheet with the nodes in their colours, and without a printing
// service Print... says so in one message box and nothing else happens.
#include "editor/CRelationalEditorDoc.h"
#include "editor/shell/CRelationalEditorView.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "platform/ui/Application.h"
#include "tests/editor/krEditorReadBack.h"
#include "tests/support/krUiTestDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace
{

TEST(CRelationalEditorViewPrint, TheGraphIsPrintedAsDrawnAndWithoutAPrinterOneBoxSaysSo)
{
    setenv("CUPS_SERVER", "/nonexistent/ruvex/cups.sock", 1);
    unsetenv("PRINTER");
    unsetenv("LPDEST");
    ui::Application app;
    UiTestDriver driver(app);
    CToolPaletteDlg::The().MarkCreated();
    CRelationalEditorDoc document;
    auto view = std::make_unique<CRelationalEditorView>();
    document.autoDelete = false;
    document.AddView(*view);
    ASSERT_TRUE(document.OnNewDocument());
    krEditDummyTrigger& a = AddRelayTo(document, {300, 100, 450, 137});
    krEditDummyTrigger& b = AddRelayTo(document, {300, 250, 450, 287});
    document.root->links = {a.GetTriggerId(), b.GetTriggerId()};
    view->SetZoom(100);

    const std::vector<ui::PrintPage> pages = view->DrawPrintPages();
    ASSERT_EQ(pages.size(), 1u);
    ui::Canvas drawn;
    view->OnDraw(drawn);
    ASSERT_EQ(pages[0].size(), drawn.GetCalls().size());
    for (size_t i = 0; i < pages[0].size(); ++i)
        EXPECT_EQ(pages[0][i].rect, drawn.GetCalls()[i].rect) << i;

    // One pixel a point, the margin 36: the relay's body at its place.
    const ui::PageImage image = ui::RenderPrintPage(pages[0], 595);
    const auto pixel = [&image](int32_t x, int32_t y) { return image.pixels[size_t(y) * 595 + size_t(x)]; };
    const ui::ColorRef body = a.GetFillColor();
    EXPECT_EQ(pixel(36 + 375, 36 + 130), 0xFF000000u | uint32_t(ui::RedOf(body)) << 16 |
                                             uint32_t(ui::GreenOf(body)) << 8 | ui::BlueOf(body));
    EXPECT_EQ(pixel(36 + 375, 36 + 200), 0xFFFFFFFFu) << "between the relays";

    EXPECT_TRUE(view->RunCommand(ui::kIdFilePrint));
    ASSERT_EQ(driver.GetMessageBoxes().size(), 1u);
    EXPECT_EQ(driver.GetMessageBoxes()[0].text, "No printer is available.");
    EXPECT_EQ(document.nodes.size(), 3u);
    document.RemoveView(*view);
    unsetenv("CUPS_SERVER");
}

} // namespace
