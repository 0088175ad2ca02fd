/*
 * Implements the view's printing, painting and life cycle, and the scroll view's position. Print,
 * direct print and preview all go through DrawPrintPages, which runs OnDraw on a fresh canvas and
 * yields one page; the preview renders that page at kPreviewPageWidth before handing it to the
 * service. Painting runs OnPrepareDC, where a scroll view sets the map mode and shifts the
 * viewport origin by the scroll position, and then OnDraw. On destruction the view stops being its
 * frame's active view and leaves its document, and PostNcDestroy then deletes it.
 */
#include "platform/ui/View.h"

#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Services.h"

#include <algorithm>

namespace ui
{

View::View()
{
    AddCommand(kIdFilePrint, [this] { Print(); });
    AddCommand(kIdFilePrintDirect, [this] { Print(); });
    AddCommand(kIdFilePrintPreview, [this] { PrintPreview(); });
}

std::vector<PrintPage> View::DrawPrintPages()
{
    // No OnPrepareDC: a page shows the drawing from its origin, not as scrolled.
    Canvas page;
    OnDraw(page);
    // Every call the canvas recorded becomes the single page.
    return {page.GetCalls()};
}

PrintOutcome View::Print()
{
    return PrintPages(DrawPrintPages(), document_ ? document_->GetTitle() : std::string());
}

void View::PrintPreview()
{
    PrintPreviewRequest request{document_ ? document_->GetTitle() : std::string(), {}, Id()};
    for (const PrintPage& page : DrawPrintPages())
        request.pages.push_back(RenderPrintPage(page, kPreviewPageWidth));
    ShowPrintPreview(request);
}

ChildFrame* View::GetParentFrame() const
{
    return dynamic_cast<ChildFrame*>(GetParent());
}

void View::Paint(Canvas& canvas)
{
    OnPrepareDC(canvas);
    OnDraw(canvas);
}

void View::OnInitialUpdate()
{
    OnUpdate(nullptr, 0);
}

void View::OnUpdate(View* /*sender*/, intptr_t /*hint*/)
{
    Invalidate();
}

void View::OnActivateView(bool /*activate*/, View* /*activated*/, View* /*deactivated*/) {}

void View::OnDestroy()
{
    if (ChildFrame* frame = GetParentFrame(); frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr);
    if (document_) document_->RemoveView(*this);
}

void View::PostNcDestroy()
{
    delete this;
}

void ScrollView::SetScrollSizes(MapMode mode, Size total, Size page, Size line)
{
    mode_ = mode;
    total_ = {std::max(total.cx, 0), std::max(total.cy, 0)};
    // A total of 1000x500 with no page size gives a page of 100x50 and, with no line size, a line
    // of 10x5.
    page_ = page.cx > 0 && page.cy > 0 ? page : Size{total_.cx / 10, total_.cy / 10};
    line_ = line.cx > 0 && line.cy > 0 ? line : Size{page_.cx / 10, page_.cy / 10};
    // The current position is clamped again, so it stays inside the new total.
    ScrollToPosition(position_);
}

void ScrollView::ScrollToPosition(Point position)
{
    const Size client = GetClientSize();
    // The position runs from 0 to the total less the client size: a total of 1000 with a client
    // 300 wide allows 0..700, and a client wider than the total pins it at 0.
    position_ = {std::clamp(position.x, 0, std::max(0, total_.cx - client.cx)),
                 std::clamp(position.y, 0, std::max(0, total_.cy - client.cy))};
    Invalidate();
}

void ScrollView::OnPrepareDC(Canvas& canvas)
{
    canvas.SetMapMode(mode_);
    const Point origin = canvas.GetViewportOrigin();
    canvas.SetViewportOrigin({origin.x - position_.x, origin.y - position_.y});
}

bool ScrollView::OnMouseWheel(uint32_t /*flags*/, int32_t delta, Point /*point*/)
{
    // One notch up (delta 120) gives -3 lines; a delta smaller than 40 either way gives zero
    // through integer division.
    const int32_t lines = -delta * 3 / kWheelDelta;
    ScrollToPosition({position_.x, position_.y + lines * std::max(line_.cy, 1)});
    return true;
}

void ScrollView::OnSize(uint32_t /*type*/, Size /*size*/)
{
    // A new client size changes the allowed range, so the position is clamped again.
    ScrollToPosition(position_);
}

} // namespace ui
