/*
 * Builds nodes through the kind's MakeNode or CopyNode, then stamps each with this factory and its
 * title. Create hands ownership out as the trigger and lists the node in the document.
 * CreateForContext and Clone return the bare node for the caller to own.
 */
#include "editor/krEditNodeFactory.h"

#include "editor/CRelationalEditorDoc.h"

void krEditNodeFactory::Adopt(krEditNode& node) const
{
    // An unnamed factory leaves the title as the node made it.
    if (!name.IsEmpty()) node.title = name;
    node.factory = this;
}

std::unique_ptr<krMessageReceiver> krEditNodeFactory::Create() const
{
    krEditNode* node = MakeNode();
    if (!node) return nullptr;
    if (!node->GetTrigger())
    {
        // A node without a trigger cannot be handed out as one, so it is freed here.
        delete node;
        return nullptr;
    }
    // The trigger is the node: deleting it deletes the whole node.
    std::unique_ptr<krMessageReceiver> trigger(node->GetTrigger());
    Adopt(*node);
    node->document = document;
    if (document) document->nodes.push_back(node);
    return trigger;
}

krEditNode* krEditNodeFactory::CreateForContext(krRunningGame* context) const
{
    krEditNode* node = MakeNode();
    if (!node) return nullptr;
    SetContext(*node, context);
    Adopt(*node);
    return node;
}

krEditNode* krEditNodeFactory::Clone(const krEditNode& source) const
{
    krEditNode* node = CopyNode(source);
    if (!node) return nullptr;
    node->OnCopied();
    Adopt(*node);
    return node;
}
