// The view's editing: making and deleting links and nodes, copy and paste,
// and the commands the view answers.
#include "editor/CRelationalEditorDoc.h"
#include "editor/dialogs/krCarSettingsDialog.h"
#include "editor/krEditorCopyBuffer.h"
#include "editor/shell/CRelationalEditorView.h"
#include "editor/shell/krEditorResources.h"
#include "engine/core/base/krMessageReceiver.h"
#include "engine/net/krNetScene.h"
#include "platform/ui/Services.h"

#include <algorithm>

namespace
{

constexpr uint32_t kIdUnusedMisc = 32820;

// The nodes leave the selection of every view of the document before any goes,
// so that no view keeps one.
void DropFromEveryView(CRelationalEditorDoc& document, const std::vector<krEditNode*>& going)
{
    // Every view of the document is checked, not just the calling one, since another view's
    // selection may hold the same nodes.
    for (ui::View* view : document.GetViews())
        if (auto* editor = dynamic_cast<CRelationalEditorView*>(view))
        {
            std::vector<krEditNode*>& nodes = editor->selection.nodes;
            const auto gone =
                std::remove_if(nodes.begin(), nodes.end(),
                               [&going](krEditNode* node)
                               { return std::find(going.begin(), going.end(), node) != going.end(); });
            // A view that holds none of the nodes is left alone; only a changed selection is
            // republished and repainted.
            if (gone == nodes.end()) continue;
            nodes.erase(gone, nodes.end());
            editor->selection.Publish();
            editor->Invalidate();
        }
}

} // namespace

void CRelationalEditorView::AddEditCommands()
{
    AddCommand(ui::kIdEditCopy, [this] { OnEditCopy(); });
    AddCommand(ui::kIdEditPaste, [this] { OnEditPaste(); });
    AddCommand(editor_res::kIdCarSettings, [this] { OnCarSettings(); });
    // Offered and doing nothing.
    for (const uint32_t id :
         {ui::kIdEditCut, editor_res::kIdCharacterSettings, editor_res::kIdLightingSettings, kIdUnusedMisc})
        AddCommand(id, [] {});
}

int32_t CRelationalEditorView::LinkKindOfTool(int32_t tool)
{
    // Tools 2 to 5 map to the four link kinds. Every other tool number gives -1, which callers
    // take as no link tool.
    switch (tool)
    {
    case 2:
        return krLinkKind::Normal;
    case 3:
        return krLinkKind::Target;
    case 4:
        return krLinkKind::Subject;
    case 5:
        return krLinkKind::Alternate;
    default:
        return -1;
    }
}

void CRelationalEditorView::LinkSelectedTo(ui::Point point, int32_t kind)
{
    // Only a single selected node can be a source; with zero or several selected, the release does
    // nothing.
    if (selection.nodes.size() != 1) return;
    krEditNode& source = *selection.nodes.front();
    // The node under the release replaces the selection, so after linking the target is the one
    // selected.
    krEditNode* target = selection.SelectNodeAt(point, true);
    // A release on empty space or on the source itself leaves silently.
    if (!target || target == &source) return;
    if (!source.SupportsLinkKind(kind)) return;
    // CanLinkTo is always asked, but the target's CanLinkFrom only when the source lacks
    // unconditionalLinks. This refusal beeps, while an unsupported kind above and a CanAddLink
    // refusal below stay silent.
    if (!source.CanLinkTo(*target, kind) ||
        (!source.unconditionalLinks && !target->CanLinkFrom(source, kind)))
    {
        ui::MessageBeep(ui::kMbIconExclamation);
        return;
    }
    if (!source.CanAddLink(*target, kind)) return;
    source.AddLink(*target, kind);
}

void CRelationalEditorView::DeleteSelected()
{
    CRelationalEditorDoc* document = GetMissionDocument();
    if (!document) return;
    // Links go before nodes, while both ends can still be found from their ids.
    for (const krLinkRef& link : selection.links)
    {
        krEditNode* source = krEditNode::NodeOf(*document->scene, link.source);
        krEditNode* target = krEditNode::NodeOf(*document->scene, link.target);
        if (source && target) source->RemoveLink(*target, link.kind);
    }
    selection.links.clear();

    std::vector<krEditNode*> going;
    for (krEditNode* node : selection.nodes)
    {
        // The root stays, with one error box per root node, and the rest of the selection is still
        // deleted.
        if (node->nodeRole == 4)
        {
            ui::MessageBox("Root mission node cannot be deleted",
                           "Error: There must always be a mission node", ui::kMbOk | ui::kMbIconError);
            continue;
        }
        // Only nodes still in the document are collected, each only once, so a stale or repeated
        // selection entry cannot be erased twice.
        if (std::find(document->nodes.begin(), document->nodes.end(), node) != document->nodes.end() &&
            std::find(going.begin(), going.end(), node) == going.end())
            going.push_back(node);
    }
    // Every view drops the nodes before they are destroyed, so no selection keeps a pointer to a
    // freed node.
    DropFromEveryView(*document, going);
    for (krEditNode* node : going)
    {
        // The find cannot miss here, because going only holds nodes that were found in
        // document->nodes.
        document->nodes.erase(std::find(document->nodes.begin(), document->nodes.end(), node));
        // Links of other nodes to it stay: they are saved as null references.
        document->scene->TakeEntity(node->GetTrigger(), true).reset();
    }
    // The scroll sizes are refitted to the remaining nodes and the document's views are told.
    // OnKeyDown invalidates this view.
    selection.Clear();
    UpdateScrollSizes();
    document->UpdateAllViews(this);
}

void CRelationalEditorView::OnEditCopy()
{
    const CRelationalEditorDoc* document = GetMissionDocument();
    // Without a mission document, the copy is given a null scene.
    krEditorCopyBuffer::The().Copy(selection.nodes, document ? document->scene.get() : nullptr);
}

void CRelationalEditorView::OnEditPaste()
{
    CRelationalEditorDoc* document = GetMissionDocument();
    if (!document) return;
    // Set so that the select tool's next press is swallowed instead of replacing the pasted
    // selection.
    SkipNextSelectClick = true;
    selection.Clear();
    const std::vector<krEditNode*> pasted = krEditorCopyBuffer::The().PasteInto(*document);
    // Each pasted node is added without replacing, so all of them end up selected together.
    for (krEditNode* node : pasted)
        selection.SelectNode(*node, false);
    UpdateScrollSizes();
    Invalidate();
    document->UpdateAllViews(this);
}

void CRelationalEditorView::OnCarSettings()
{
    krCarSettingsDialog::Open();
}
