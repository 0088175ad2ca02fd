#pragma once
// A node kind of the editor tests: a test trigger with lists and fields for
// every kind of link registration, and a graph of such nodes in a scene.
#include "editor/krEditTriggerNode.h"
#include "engine/net/krNetScene.h"
#include "game/missions/krTrigger.h"

#include <memory>
#include <vector>

// A runtime trigger with lists and fields for every kind of link registration.
class TestTrigger : public krTrigger
{
    KR_CLASS(TestTrigger, krTrigger)
public:
    std::vector<int32_t> more;    // a second storage of the normal kind
    std::vector<int32_t> targets; // kind 1, beside a slot it ignores
    int32_t ignored = 0;
    int32_t subject = 0; // kind 2: a slot only
    krString note;
};

class TestNode : public TestTrigger, public krEditTriggerNode
{
    KR_CLASS_AS(TestNode, TestTrigger, "TestTrigger", u"TestNode")
public:
    static void DeclareMessages(krMessageDeclarer<TestNode>& messages)
    {
        messages.Handle<krGetNodeMessage, &TestNode::OnGetNode>();
    }
    explicit TestNode(const ui::Rect& box = {100, 100, 250, 160})
    {
        SetRect(box);
        AddLinkStorage(&krTrigger::links, krLinkKind::Normal);
        AddLinkStorage(&TestTrigger::more, krLinkKind::Normal);
        AddLinkStorage(&TestTrigger::targets, krLinkKind::Target);
        SetLinkSlot(&TestTrigger::ignored, krLinkKind::Target);
        SetLinkSlot(&TestTrigger::subject, krLinkKind::Subject);
    }
    TestNode(const TestNode& source) : TestTrigger(source), krEditTriggerNode(source), copies(source.copies)
    {
    }

    ui::Rect GetRect() const override { return {editorRect[0], editorRect[1], editorRect[2], editorRect[3]}; }
    void SetRect(const ui::Rect& r) override
    {
        editorRect[0] = r.left, editorRect[1] = r.top, editorRect[2] = r.right, editorRect[3] = r.bottom;
    }
    krMessageReceiver* GetTrigger() override { return this; }
    void OnCopied() override { ++copies; }

    int32_t copies = 0;

private:
    void OnGetNode(krEditNode** node) { *node = this; }
};

// Nodes in a scene, as the document keeps them.
struct Graph
{
    krNetScene scene;
    TestNode* Add(const ui::Rect& box)
    {
        auto made = std::make_unique<TestNode>(box);
        TestNode* node = made.get();
        scene.AddEntity(std::move(made));
        return node;
    }
};
