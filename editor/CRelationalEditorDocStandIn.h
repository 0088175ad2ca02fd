#pragma once
// Stand-in for the mission document until the editor's document is built:
// the list of its editor nodes, in the order they were made, which the node
// factories fill and a node leaves when it goes. Delete when the mission
// document lands.
#include "editor/krEditNode.h"

#include <vector>

class CRelationalEditorDoc
{
public:
    CRelationalEditorDoc() = default;
    CRelationalEditorDoc(const CRelationalEditorDoc&) = delete;
    CRelationalEditorDoc& operator=(const CRelationalEditorDoc&) = delete;
    // Nodes that outlive the document no longer name it.
    ~CRelationalEditorDoc()
    {
        for (krEditNode* node : nodes)
            node->document = nullptr;
    }

    // Not owned: the nodes belong to the document's scene.
    std::vector<krEditNode*> nodes;
};
