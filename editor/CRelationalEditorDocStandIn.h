#pragma once
// Stand-in for the mission document until the editor's document is built:
// the list of its editor nodes, in the order they were made, which the node
// factories fill. Delete when the mission document lands.
#include <vector>

class krEditNode;

class CRelationalEditorDoc
{
public:
    // Not owned: the nodes belong to the document's scene.
    std::vector<krEditNode*> nodes;
};
