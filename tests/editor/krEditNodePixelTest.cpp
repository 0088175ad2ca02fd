// Linked nodes as the ImGui backend draws them without a window (llvmpipe
// without a GPU): one selected with its handles, its normal link highlighted,
// its target link green, read back against their golden picture.
#include "platform/ui/Application.h"
#include "platform/ui/DocTemplate.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "platform/ui/imgui/ImGuiBackend.h"
#include "platform/window/WindowConstants.h"
#include "tests/editor/krEditTestNode.h"
#include "tests/support/krGoldenImage.h"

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
    ui::ImGuiBackendOptions options;
    options.width = 400;
    options.height = 260;
    options.fixedFrameTime = 1.0 / 60.0;
    std::string why;
    const std::unique_ptr<ui::ImGuiBackend> backend = ui::ImGuiBackend::Create(options, why);
    ASSERT_NE(backend, nullptr) << why;
    ui::Application app;
    app.MakeCurrent();
    app.SetBackend(backend.get());
    auto* main = new ui::FrameWindow;
    ASSERT_TRUE(main->LoadFrame({"Editor", {}, {}}, ui::kWsOverlappedWindow | ui::kWsVisible));
    app.SetMainWindow(main);
    ui::DocTemplateInfo info;
    info.docString = "\nMission\nMission\n";
    info.makeDocument = [] { return std::make_unique<ui::Document>(); };
    info.makeFrame = [] { return new ui::ChildFrame; };
    info.makeView = [] { return new GraphView; };
    app.AddDocTemplate(std::make_unique<ui::DocTemplate>(std::move(info)));
    app.OnFileNew();
    main->GetActiveChild()->SetRect({4, 4, 396, 256});
    // The child window takes a frame to find its place.
    for (int frame = 0; frame < 3; ++frame)
        backend->Present(app);
    EXPECT_EQ(CompareWithGolden(*backend->GetBackBuffer(), "tests/editor/golden/linked_nodes.png", 3, 0.002),
              "");
    main->DestroyWindow();
    app.SetBackend(nullptr);
}

} // namespace
