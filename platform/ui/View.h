#pragma once
// Views: the window of a child frame that shows a document and takes the
// user's mouse and keys. OnDraw paints on a canvas the backend (or a test)
// hands in; OnPrepareDC sets it up first. The scroll view adds a scrolled area
// of a total size: the canvas starts at the negative scroll position, and the
// wheel scrolls.
//
// Views are made with new by their document template and delete themselves
// once their window is destroyed, leaving their document then.
//
// Print... and direct print hand what OnDraw draws, unscrolled, as one page to
// the printing service (Printing.h); Print Preview shows the images of the
// same pages.
#include "platform/ui/Canvas.h"
#include "platform/ui/Printing.h"
#include "platform/ui/Window.h"

namespace ui
{

class ChildFrame;
class Document;

class View : public Window
{
public:
    View();

    Document* GetDocument() const { return document_; }
    ChildFrame* GetParentFrame() const;

    // OnPrepareDC, then OnDraw.
    void Paint(Canvas& canvas);

    // The first update, after the document was made or read; the base calls OnUpdate.
    virtual void OnInitialUpdate();
    // The document changed; the base asks for a repaint.
    virtual void OnUpdate(View* sender, intptr_t hint);
    // Called when this view's frame becomes active (activate true) or stops
    // being active; `activated` and `deactivated` name the views concerned.
    virtual void OnActivateView(bool activate, View* activated, View* deactivated);

    // The pages printing gives: what OnDraw draws on a fresh canvas.
    std::vector<PrintPage> DrawPrintPages();
    // Prints those pages under the document's title.
    PrintOutcome Print();
    // Shows those pages' images until the user closes the preview.
    void PrintPreview();

protected:
    virtual void OnPrepareDC(Canvas& /*canvas*/) {}
    virtual void OnDraw(Canvas& /*canvas*/) {}
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    friend class ChildFrame; // the view knows its document while its window is made
    friend class Document;
    Document* document_ = nullptr;
};

class ScrollView : public View
{
public:
    // Zero page and line sizes take a tenth of the total and a tenth of that.
    void SetScrollSizes(MapMode mode, Size total, Size page = {}, Size line = {});
    Size GetTotalSize() const { return total_; }
    Size GetPageSize() const { return page_; }
    Size GetLineSize() const { return line_; }
    MapMode GetScrollMapMode() const { return mode_; }
    Point GetScrollPosition() const { return position_; }
    // Kept inside the total size less the client area.
    void ScrollToPosition(Point position);

protected:
    void OnPrepareDC(Canvas& canvas) override;
    // Three lines a notch, up for a positive delta.
    bool OnMouseWheel(uint32_t flags, int32_t delta, Point point) override;
    void OnSize(uint32_t type, Size size) override;

private:
    MapMode mode_ = MapMode::Text;
    Size total_;
    Size page_;
    Size line_;
    Point position_;
};

} // namespace ui
