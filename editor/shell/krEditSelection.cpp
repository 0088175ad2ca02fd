/*
 * Point hits and rectangle tests run over the document's node list and fill the selection's node
 * and link vectors. Each node added is also flagged selected on itself, and DropNodes clears that
 * flag before emptying the vector, so the flags and the vector stay in step. Node changes end with
 * Publish, which sends the scene and trigger ids to the game. A point test that misses clears
 * nodes and links alike.
 */
#include "editor/shell/krEditSelection.h"

#include "editor/CRelationalEditorDoc.h"
#include "editor/krEditorGame.h"
#include "engine/net/krNetScene.h"

#include <algorithm>

namespace
{
bool Has(const std::vector<krEditNode*>& nodes, const krEditNode* node)
{
    return std::find(nodes.begin(), nodes.end(), node) != nodes.end();
}
} // namespace

krEditNode* krEditSelection::SelectNodeAt(ui::Point point, bool replace)
{
    if (document)
        for (krEditNode* node : document->nodes)
        {
            if (!node->HitTest(point)) continue;
            // A node already selected returns at once, before replace is looked at, so clicking it
            // keeps the rest of the selection as it is.
            if (Has(nodes, node)) return node;
            if (replace)
            {
                links.clear();
                DropNodes();
            }
            nodes.push_back(node);
            node->SetSelected(true);
            Publish();
            return node;
        }
    Clear();
    return nullptr;
}

bool krEditSelection::SelectLinkAt(ui::Point point, bool replace)
{
    if (document)
        for (krEditNode* node : document->nodes)
        {
            int32_t target = 0, kind = 0;
            if (!node->HitTestLink(*document->scene, point, target, kind)) continue;
            // A link is stored as the hit node's trigger id with the target and kind the hit test
            // filled in; the nodes are left alone and nothing is published.
            if (replace) links.clear();
            links.push_back({node->GetTriggerId(), target, kind});
            return true;
        }
    Clear();
    return false;
}

bool krEditSelection::SelectAt(ui::Point point, bool replace)
{
    // Nodes win over links: the link test runs only when no node was hit, and that miss has
    // already cleared the whole selection.
    return SelectNodeAt(point, replace) || SelectLinkAt(point, replace);
}

void krEditSelection::SelectNode(krEditNode& node, bool replace)
{
    if (Has(nodes, &node)) return;
    if (replace)
    {
        links.clear();
        DropNodes();
    }
    nodes.push_back(&node);
    node.SetSelected(true);
    Publish();
}

void krEditSelection::SelectInRect(const ui::Rect& area, bool replace)
{
    if (replace)
    {
        links.clear();
        DropNodes();
    }
    // Normalised so a drag in any direction works: dragging from (50,80) to (10,20) tests the box
    // from 10,20 to 50,80.
    const ui::Rect normal{std::min(area.left, area.right), std::min(area.top, area.bottom),
                          std::max(area.left, area.right), std::max(area.top, area.bottom)};
    if (document)
        for (krEditNode* node : document->nodes)
            if (!Has(nodes, node) && node->IntersectsRect(normal, true))
            {
                nodes.push_back(node);
                node->SetSelected(true);
            }
    Publish();
}

void krEditSelection::Clear()
{
    links.clear();
    DropNodes();
    Publish();
}

void krEditSelection::DropNodes()
{
    for (krEditNode* node : nodes)
        node->SetSelected(false);
    nodes.clear();
}

void krEditSelection::Publish() const
{
    std::vector<int32_t> ids;
    // Nodes without a trigger stay selected but add no id.
    for (krEditNode* node : nodes)
        if (node->GetTrigger()) ids.push_back(node->GetTriggerId());
    // A selection without a document publishes a null scene with its ids.
    PublishEditorSelection(document ? document->scene.get() : nullptr, std::move(ids));
}
