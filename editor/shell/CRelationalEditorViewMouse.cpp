// The view's mouse, wheel and keys, by the palette's current tool.
#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditNodeFactory.h"
#include "editor/krEditorCopyBuffer.h"
#include "editor/krEditorGame.h"
#include "editor/shell/CRelationalEditorView.h"
#include "editor/shell/CToolPaletteDlg.h"
#include "editor/shell/krEditorPalette.h"
#include "engine/core/base/krMessageReceiver.h"
#include "engine/net/krNetScene.h"

#include <memory>

namespace
{
// The select tool's palette number; tools 2 to 5 are the link tools of LinkKindOfTool.
constexpr int32_t kSelectTool = 1;

bool Replacing(uint32_t flags)
{
    // Without Control a selection replaces the old one; with Control held, it adds to it.
    return (flags & ui::kMkControl) == 0;
}
} // namespace

krEditNode* CRelationalEditorView::PlaceNode(int32_t tool, ui::Point point)
{
    CRelationalEditorDoc* document = GetMissionDocument();
    const krPaletteEntry* entry = FindPaletteEntry(tool);
    // A tool without a palette entry or without a factory places nothing.
    if (!document || !entry || !entry->factory) return nullptr;
    krEditNode* node = entry->factory->CreateForContext(CurrentGameLayerOrNull());
    if (!node) return nullptr;
    const ui::Size size = node->GetSize();
    // The point becomes the top-left corner, and the node keeps its own size.
    node->SetRect({point.x, point.y, point.x + size.cx, point.y + size.cy});
    // A returned id of 0 means the scene refused the entity, and the node is then not added to the
    // document.
    if (document->scene->AddEntity(std::unique_ptr<krMessageReceiver>(node->GetTrigger())) == 0)
        return nullptr;
    node->document = document;
    document->nodes.push_back(node);
    selection.SelectNode(*node, true);
    UpdateScrollSizes();
    return node;
}

void CRelationalEditorView::OnLButtonDown(uint32_t flags, ui::Point client)
{
    // Every handler converts to graph units first, so press, drag and release compare in the same
    // space.
    const ui::Point point = ToGraphPoint(client);
    // Both anchors start at the press. lastPoint follows each drag step, while pressPoint keeps
    // the band's fixed corner.
    pressPoint = lastPoint = point;
    const int32_t tool = CToolPaletteDlg::The().GetCurrentTool();
    const krPaletteEntry* entry = FindPaletteEntry(tool);
    if (entry && entry->factory)
    {
        PlaceNode(tool, point);
        // An earlier node under the press wins the selection, as with any press.
        selection.SelectAt(point, Replacing(flags));
        Invalidate();
    }
    else if (tool == kSelectTool)
    {
        // The first select press after a paste is swallowed, so the pasted nodes stay selected. A
        // press on no node starts a band of zero size at the point.
        if (SkipNextSelectClick)
            SkipNextSelectClick = false;
        else if (selection.SelectAt(point, Replacing(flags)))
            Invalidate();
        else
            bandShown = true, band = {point.x, point.y, point.x, point.y};
    }
    else if (LinkKindOfTool(tool) >= 0)
    {
        // A link tool selects the node under the press, making it the single source that
        // LinkSelectedTo needs on release.
        if (selection.SelectAt(point, true)) Invalidate();
    }
    ui::ScrollView::OnLButtonDown(flags, client);
}

void CRelationalEditorView::DragSelected(ui::Point point)
{
    // Each node moves by the step from lastPoint to point, so the moves add up across mouse-move
    // events.
    for (krEditNode* node : selection.nodes)
        node->DragTo(lastPoint, point);
}

void CRelationalEditorView::OnMouseMove(uint32_t flags, ui::Point client)
{
    const ui::Point point = ToGraphPoint(client);
    // On every move, whatever the tool, the scene of the document under the mouse becomes the
    // current editor scene.
    if (CRelationalEditorDoc* document = GetMissionDocument()) SetCurrentEditorScene(document->scene.get());
    // Only a held left button with the select tool drags. In one step the selected nodes move and
    // the band, if shown, follows the point.
    if ((flags & ui::kMkLButton) != 0 && CToolPaletteDlg::The().GetCurrentTool() == kSelectTool)
    {
        DragSelected(point);
        Invalidate();
        // lastPoint is updated after the drag, so the next step starts where this one ended.
        lastPoint = point;
        UpdateScrollSizes();
        if (bandShown) band = {pressPoint.x, pressPoint.y, point.x, point.y};
    }
    ui::ScrollView::OnMouseMove(flags, client);
}

void CRelationalEditorView::OnLButtonUp(uint32_t flags, ui::Point client)
{
    const ui::Point point = ToGraphPoint(client);
    const int32_t tool = CToolPaletteDlg::The().GetCurrentTool();
    if (tool == kSelectTool && bandShown)
    {
        // The band runs from the press to the release point, and Control adds its nodes to the
        // selection instead of replacing it.
        selection.SelectInRect({pressPoint.x, pressPoint.y, point.x, point.y}, Replacing(flags));
        bandShown = false;
        Invalidate();
    }
    else if (const int32_t kind = LinkKindOfTool(tool); kind >= 0)
    {
        // A link tool links on release, from the node selected at the press to the node under the
        // release.
        LinkSelectedTo(point, kind);
        Invalidate();
    }
    ui::ScrollView::OnLButtonUp(flags, client);
}

void CRelationalEditorView::OnLButtonDblClk(uint32_t flags, ui::Point client)
{
    // Last selected first; a node takes itself out of the list as it opens.
    std::vector<krEditNode*> waiting = selection.nodes;
    while (!waiting.empty())
    {
        krEditNode* node = waiting.back();
        node->OpenSettings(Id(), waiting);
        // If the node did not take itself out, it is popped here so the loop cannot open it again.
        // Example: with waiting [A, B], B opens and stays, so B is popped, then A opens.
        if (!waiting.empty() && waiting.back() == node) waiting.pop_back();
    }
    ui::ScrollView::OnLButtonDblClk(flags, client);
}

void CRelationalEditorView::OnRButtonDown(uint32_t flags, ui::Point client)
{
    // A right press always returns to the select tool.
    CToolPaletteDlg::The().SetCurrentTool(kSelectTool);
    ui::ScrollView::OnRButtonDown(flags, client);
}

bool CRelationalEditorView::OnMouseWheel(uint32_t flags, int32_t delta, ui::Point client)
{
    // SetZoom takes only 6 to 199.
    const int64_t zoom = int64_t(zoom_) + delta / 10;
    // Example: zoom 80 with a delta of 120 gives 92, and with -120 gives 68. delta / 10 truncates
    // toward zero, and the 64-bit sum cannot overflow.
    if (zoom >= 6 && zoom <= 199) SetZoom(int32_t(zoom));
    return ui::ScrollView::OnMouseWheel(flags, delta, client);
}

void CRelationalEditorView::OnKeyDown(uint32_t key, uint32_t repeat, uint32_t flags)
{
    if (key == ui::kVkDelete)
    {
        // DeleteSelected updates the document's views; this view is invalidated here.
        DeleteSelected();
        Invalidate();
    }
    ui::ScrollView::OnKeyDown(key, repeat, flags);
}
