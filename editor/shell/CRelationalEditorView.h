#pragma once
// The view of one mission's node graph: graph units (those of the node
// rectangles) drawn at the zoom in percent, scrolled in device pixels. It
// draws the rubber band under all links and the links under all nodes, turns
// client points into graph points, and keeps the selection it publishes. The
// first view opens the tool palette; the palette's zoom controls act on the
// view activated last.
//
// Editing follows the palette's current tool: a node kind places a node at
// each press, tool 1 selects, moves, resizes and draws a rubber band, tools 2
// to 5 draw links of their kinds. The Delete key deletes the selected links,
// then the selected nodes (never the root); Copy and Paste go through the
// program-wide copy buffer.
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

    // A node of the tool's kind with its top-left corner at the graph point, in
    // the document and selected alone; null for a tool without a node kind.
    krEditNode* PlaceNode(int32_t tool, ui::Point point);
    // The link kind a link tool draws; -1 for any other tool.
    static int32_t LinkKindOfTool(int32_t tool);
    // From the one selected node to the node under the point (which becomes
    // the selection): made, refused with a beep, or left silently.
    void LinkSelectedTo(ui::Point point, int32_t kind);
    // Selected links, then selected nodes; the root stays with a message box.
    void DeleteSelected();
    void OnEditCopy();
    void OnEditPaste();
    void OnCarSettings();

protected:
    void OnLButtonDown(uint32_t flags, ui::Point point) override;
    void OnLButtonUp(uint32_t flags, ui::Point point) override;
    void OnMouseMove(uint32_t flags, ui::Point point) override;
    void OnLButtonDblClk(uint32_t flags, ui::Point point) override;
    void OnRButtonDown(uint32_t flags, ui::Point point) override;
    bool OnMouseWheel(uint32_t flags, int32_t delta, ui::Point point) override;
    void OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags) override;

    void OnInitialUpdate() override;
    void OnActivateView(bool activate, ui::View* activated, ui::View* deactivated) override;

private:
    void ZoomTo(int32_t zoom);
    void AddEditCommands();
    // Every selected node, one drag step from the last point to the point.
    void DragSelected(ui::Point point);

    int32_t zoom_ = kInitialZoom;
};
