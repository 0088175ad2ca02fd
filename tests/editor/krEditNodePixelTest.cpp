// Linked nodes as the ImGui backend draws them without a window (llvmpipe
// without a GPU): one selected with its handles, its normal link highlighted,
// its target link green, read back against their golden picture.
#include "platform/ui/View.h"
#include "tests/editor/krEditTestNode.h"
#include "tests/support/krGoldenImage.h"
#include "tests/support/krImGuiTestEditor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{

class GraphView : public ui::ScrollView
{
public:
    GraphView()
    {
        a = graph.Add({20, 20, 170, 80});
        b = graph.Add({190, 120, 340, 180});
        c = graph.Add({220, 20, 370, 60});
        for (TestNode* node : {a, b})
            node->textLines.SetCount(2);
        a->title = krString(u"Count Trigger");
        a->textLines.SetLine(0, krString(u"Count: 3"));
        b->title = krString(u"Create Car");
        b->textLines.SetLine(0, krString(u"Type: Buggy"));
        c->title = krString(u"Destroy Entity");
        a->links = {b->GetTriggerId()};
        a->targets = {c->GetTriggerId()};
        a->SetSelected(true);
    }

protected:
    void OnDraw(ui::Canvas& canvas) override
    {
        a->DrawLinks(graph.scene, {{a->GetTriggerId(), b->GetTriggerId(), krLinkKind::Normal}}, canvas);
        a->Draw(canvas);
        b->Draw(canvas);
        c->Draw(canvas);
    }

private:
    Graph graph;
    TestNode* a = nullptr;
    TestNode* b = nullptr;
    TestNode* c = nullptr;
};

TEST(krEditNodePixels, LinkedNodesOneSelectedAndALinkHighlightedMatchTheirGolden)
{
    ImGuiTestEditor editor(400, 260);
    ASSERT_NE(editor.backend, nullptr);
    editor.OpenMainFrame();
    editor.NewDocument([] { return new GraphView; }, {4, 4, 396, 256});
    // The child window takes a frame to find its place.
    for (int frame = 0; frame < 3; ++frame)
        editor.backend->Present(editor.app);
    EXPECT_EQ(
        CompareWithGolden(*editor.backend->GetBackBuffer(), "tests/editor/golden/linked_nodes.png", 3, 0.002),
        "");
}

} // namespace
