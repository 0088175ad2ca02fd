#pragma once
// The view of one mission's node graph: graph units (those of the node
// rectangles) drawn at the zoom in percent, scrolled in device pixels. It
// draws the rubber band under all links and the links under all nodes, turns
// client points into graph points, and keeps the selection it publishes. The
// first view opens the tool palette; the palette's zoom controls act on the
// view activated last.
#include "editor/shell/krEditSelection.h"
#include "platform/ui/View.h"

#include <cstdint>

class CRelationalEditorDoc;

class CRelationalEditorView : public ui::ScrollView
{
public:
    static constexpr int32_t kInitialZoom = 80;
    // The largest scroll size either way.
    static constexpr int64_t kMostScroll = int64_t(1) << 30;

    CRelationalEditorView();
    ~CRelationalEditorView() override;

    CRelationalEditorDoc* GetMissionDocument() const;
    int32_t GetZoom() const { return zoom_; }
    // Only 6 to 199.
    void SetZoom(int32_t zoom);
    // Up by 25, without a limit.
    void ZoomMore();
    // Down by 25 while above 25 (so down to 1 to 25).
    void ZoomLess();
    // The graph's right and bottom edges and 100 more, at the zoom.
    void UpdateScrollSizes();
    // Each of the two terms of a coordinate truncated on its own.
    ui::Point ToGraphPoint(ui::Point client) const;

    krEditSelection selection;
    ui::Point pressPoint;
    ui::Point lastPoint;
    ui::Rect band;
    bool bandShown = false;

    void OnDraw(ui::Canvas& canvas) override;

protected:
    void OnInitialUpdate() override;
    void OnActivateView(bool activate, ui::View* activated, ui::View* deactivated) override;

private:
    void ZoomTo(int32_t zoom);

    int32_t zoom_ = kInitialZoom;
};
