#pragma once
// The factories of the editor's node kinds: the only way editor nodes come
// into being. The mission reader asks one for a node per stored trigger of its
// kind's runtime class (Create, which appends the node to the factory's
// document), the view for a node it places (CreateForContext), and a node for
// its copy (Clone). Every node records its factory; a factory with a name
// gives it to every node as its title, shared.
#include "editor/krEditNode.h"
#include "game/missions/krSerializeFactory.h"

#include <memory>
#include <new>

class CRelationalEditorDoc;
class krRunningGame;

class krEditNodeFactory : public krSerializeFactory
{
public:
    explicit krEditNodeFactory(int32_t classId) : krSerializeFactory(classId) {}

    // The new node's trigger; the node joins the document's node list.
    std::unique_ptr<krMessageReceiver> Create() const override;
    // A node whose trigger belongs to that game, in no list and no scene.
    krEditNode* CreateForContext(krRunningGame* context) const;
    // A copy of a node of this kind: its parameters, text lines and links
    // equal the source's and share nothing that changes with it; the default
    // look; a fresh trigger in no scene; this factory's title.
    krEditNode* Clone(const krEditNode& source) const;

    // Set by the document before every read.
    CRelationalEditorDoc* document = nullptr;
    // The kind's palette text.
    krString name;

protected:
    // The kind's constructor, and its copy; null when memory runs out.
    virtual krEditNode* MakeNode() const = 0;
    virtual krEditNode* CopyNode(const krEditNode& source) const = 0;
    virtual void SetContext(krEditNode& node, krRunningGame* context) const = 0;

private:
    void Adopt(krEditNode& node) const;
};

// The factory of the node kind Node: an editor node class that is its runtime
// trigger (it derives from it), whose class id it reports.
template <class Node> class krEditNodeFactoryOf : public krEditNodeFactory
{
public:
    krEditNodeFactoryOf() : krEditNodeFactory(Node::ClassId) {}

protected:
    krEditNode* MakeNode() const override { return new (std::nothrow) Node; }
    krEditNode* CopyNode(const krEditNode& source) const override
    {
        const auto* node = dynamic_cast<const Node*>(&source);
        return node ? new (std::nothrow) Node(*node) : nullptr;
    }
    void SetContext(krEditNode& node, krRunningGame* context) const override
    {
        static_cast<Node&>(node).context = context;
    }
};
