#pragma once
// A view's selection: the selected nodes in the order they were chosen, each
// also marked selected, and the selected links. Nodes are tested in the
// document's list order, the first hit winning. Every change of the nodes is
// published to the game: the document's scene and the selected triggers' ids
// together, so the game never pairs one view's ids with another's scene.
#include "editor/krEditNode.h"

#include <vector>

class CRelationalEditorDoc;

class krEditSelection
{
public:
    // The node hit, or null (the whole selection then cleared); one already selected changes nothing.
    krEditNode* SelectNodeAt(ui::Point point, bool replace);
    // False (the whole selection then cleared) when no link lies under the point.
    bool SelectLinkAt(ui::Point point, bool replace);
    bool SelectAt(ui::Point point, bool replace);
    void SelectNode(krEditNode& node, bool replace);
    // The nodes wholly inside the rectangle, either way round.
    void SelectInRect(const ui::Rect& area, bool replace);
    void Clear();
    void Publish() const;

    std::vector<krEditNode*> nodes;
    std::vector<krLinkRef> links;
    CRelationalEditorDoc* document = nullptr;

private:
    void DropNodes();
};
